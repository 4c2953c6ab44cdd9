#pragma once
// A "BM" bitmap file of any standard kind, decoded into a new bitmap.

#include "files/codec/byte_source.h"
#include "raster/bitmap32.h"

// Throws EInvalidGraphic ("Bitmap image is not valid", a file cut short included), EReadError
// for fewer than 54 bytes and for 32-bit rows taken directly that end early, EOutOfResources
// for sizes beyond the limit or memory that cannot be had; never takes pixel memory before the
// size and the data have been checked.
TBitmap32 DecodeBitmap(ByteSource& source);
