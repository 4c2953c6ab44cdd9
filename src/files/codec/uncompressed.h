#pragma once
// Uncompressed rows of 1, 2, 4, 8, 16, 24 or 32 bits per pixel, each padded to 4 bytes.

#include "files/codec/bitmap_header.h"
#include "raster/bitmap32.h"

// width x height have passed the size check. The pixel data must lie whole in the source
// ("Bitmap image is not valid" otherwise), which is checked before any pixel memory is taken.
TBitmap32 DecodeUncompressed(ByteSource& source, const BitmapHeader& header, int width, int height);
