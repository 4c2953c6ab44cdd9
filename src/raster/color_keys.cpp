#include "raster/color_keys.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr TColor32 RgbMask = 0x00FFFFFF;
// A pixel is near-black when no channel has a bit above the low three, near-white when every
// channel has all of the high five.
constexpr TColor32 HighBits = 0x00F8F8F8;

TColor32 Keyed(TColor32 pixel) {
    const TColor32 high = pixel & HighBits;
    return high == 0 || high == HighBits ? pixel & RgbMask : pixel;
}

// Keys the longest prefix that fills whole vectors; returns its length.
std::size_t KeyVectors(TColor32* pixels, std::size_t count) {
#if defined(__SSE2__)
    const __m128i highBits = _mm_set1_epi32(HighBits);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(~RgbMask));
    const __m128i zero = _mm_setzero_si128();
    const std::size_t end = count & ~std::size_t{3};
    for (std::size_t i = 0; i < end; i += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(pixels + i);
        const __m128i p = _mm_loadu_si128(at);
        const __m128i high = _mm_and_si128(p, highBits);
        const __m128i key =
            _mm_or_si128(_mm_cmpeq_epi32(high, zero), _mm_cmpeq_epi32(high, highBits));
        // Stored only where a key matched: most pictures have long runs without one, and a
        // line never written is never written back to memory.
        if (_mm_movemask_epi8(key) != 0) {
            _mm_storeu_si128(at, _mm_andnot_si128(_mm_and_si128(key, alpha), p));
        }
    }
    return end;
#else
    (void)pixels;
    (void)count;
    return 0;
#endif
}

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
    for (std::size_t i = KeyVectors(pixels, count); i < count; ++i) pixels[i] = Keyed(pixels[i]);
}
