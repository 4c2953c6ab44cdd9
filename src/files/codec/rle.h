#pragma once
// Run-length encoded rows of 8 or 4 bits per pixel, bottom row first.

#include "files/codec/bitmap_header.h"
#include "raster/bitmap32.h"

// width x height have passed the size check. Pixels that the runs leave out are opaque black;
// runs and moves past a row or the picture are clipped, and data that ends early (no
// end-of-bitmap) leaves the rest undefined.
TBitmap32 DecodeRle(ByteSource& source, const BitmapHeader& header, int width, int height);
