#include "raster/color_keys.h"

namespace {

constexpr TColor32 RgbMask = 0x00FFFFFF;
// A pixel is near-black when no channel has a bit above the low three, near-white when every
// channel has all of the high five.
constexpr TColor32 HighBits = 0x00F8F8F8;

}  // namespace

void MakeColorTransparent(TBitmap32& bitmap, TColor32 color) {
    const TColor32 key = color & RgbMask;
    TColor32* pixels = bitmap.Bits();
    const std::size_t count = bitmap.PixelCount();
    for (std::size_t i = 0; i < count; ++i) {
        if ((pixels[i] & RgbMask) == key) pixels[i] &= RgbMask;
    }
}

void ApplyNearBlackAndWhiteKeys(TBitmap32& bitmap) {
    TColor32* pixels = bitmap.Bits();
    const std::size_t count = bitmap.PixelCount();
    for (std::size_t i = 0; i < count; ++i) {
        const TColor32 high = pixels[i] & HighBits;
        if (high == 0 || high == HighBits) pixels[i] &= RgbMask;
    }
}
