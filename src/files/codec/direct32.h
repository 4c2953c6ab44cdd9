#pragma once
// 32-bit uncompressed bitmaps with one plane: rows taken pixel for pixel, the fourth byte as alpha.

#include <cstdint>

#include "files/codec/byte_source.h"
#include "raster/bitmap32.h"

// Whether the first 54 bytes of a "BM" file ask for the direct path.
bool IsDirect32(const std::uint8_t* head);

TBitmap32 ReadDirect32(ByteSource& source, const std::uint8_t* head);
