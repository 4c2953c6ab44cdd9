#pragma once
// TIFF images, read by Qt's TIFF reader.

#include <cstdint>
#include <span>

#include "raster/bitmap32.h"

// The image drawn onto opaque white, every pixel opaque. Unreadable content throws
// EInvalidGraphic with the reader's own text for the error; memory that cannot be had,
// EOutOfResources.
void DecodeTiff(std::span<const std::uint8_t> content, TBitmap32& into);
