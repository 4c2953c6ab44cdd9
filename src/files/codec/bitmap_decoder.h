#pragma once
// A "BM" bitmap file of any standard kind, decoded into a new bitmap.

#include "files/codec/byte_source.h"
#include "raster/bitmap32.h"

// Throws EInvalidGraphic ("Bitmap image is not valid"), EReadError where pixel data that must
// be there is missing, EOutOfResources for sizes beyond the limits; never takes pixel memory
// before the size and the data have been checked.
TBitmap32 DecodeBitmap(ByteSource& source);
