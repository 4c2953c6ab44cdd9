/*
 * Decides where a freshly read item is drawn and how it starts. Its location comes from the
 * offsets and the bitmap size in 64-bit sums, and only blend mode also keys out near-black and
 * near-white pixels.
 */
#include "raster/item_placement.h"

#include "raster/color_keys.h"

TFloatRect ItemLocation(const TBitmap32& item, int offsetX, int offsetY) {
    const auto left = static_cast<long long>(offsetX);
    const auto top = static_cast<long long>(offsetY);
    return {static_cast<double>(left), static_cast<double>(top),
            static_cast<double>(left + item.Width()), static_cast<double>(top + item.Height())};
}

void PlaceFreshItem(TBitmapLayer& item, int offsetX, int offsetY, TDrawMode mode) {
    TBitmap32& bitmap = item.Bitmap();
    bitmap.SetDrawMode(mode);
    item.SetScaled(false);
    item.SetLocation(ItemLocation(bitmap, offsetX, offsetY));
    if (mode == dmBlend) ApplyNearBlackAndWhiteKeys(bitmap);
}
