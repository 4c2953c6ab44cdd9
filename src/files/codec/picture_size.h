#pragma once
// The size check made before any pixel memory is taken.

#include <cstdint>

// Sides beyond TBitmap32::MaxSide or more than TBitmap32::MaxPixels pixels: EOutOfResources.
void CheckPictureSize(std::int64_t width, std::int64_t height);
