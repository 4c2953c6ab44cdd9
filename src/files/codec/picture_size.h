#pragma once
// The size check made before any pixel memory is taken.

#include <cstdint>

// More than TBitmap32::MaxPixels pixels whatever the shape, or a side longer than that even
// where the other is 0: EOutOfResources.
void CheckPictureSize(std::int64_t width, std::int64_t height);
