#pragma once
// Where the item is drawn, and the state a freshly read item starts in: one rule for the window's
// load and offsets and for the export without a window.

#include "raster/bitmap_layer.h"
#include "raster/geometry.h"

// The item's bitmap unscaled, its top-left corner at (offsetX, offsetY) in view pixels. Summed in
// 64 bits, so an offset typed far out of range cannot overflow, and exact as doubles.
TFloatRect ItemLocation(const TBitmap32& item, int offsetX, int offsetY);

// A freshly read item, its pixels already in the layer's bitmap: drawn unscaled at ItemLocation in
// blend mode, its near-black and near-white pixels keyed out; or in transparent mode, every pixel
// as read.
void PlaceFreshItem(TBitmapLayer& item, int offsetX, int offsetY, TDrawMode mode = dmBlend);
