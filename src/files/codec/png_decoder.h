#pragma once
// PNG pictures, decoded row by row into a new bitmap over libpng.

#include "files/codec/byte_source.h"
#include "raster/bitmap32.h"

// The picture at its size with its own alpha; a picture without alpha is opaque. Every colour
// type, bit depth and interlacing is read; 16-bit channels are rounded to 8 bits, and gamma and
// colour profiles are left aside: the pixels are the values stored. Throws EInvalidGraphic
// ("PNG image is not valid") for content that cannot be decoded, a file cut short included;
// EOutOfResources for a size beyond the limit, checked before any pixel memory is taken, or
// memory that cannot be had; the source's own exception where reading it fails.
TBitmap32 DecodePng(ByteSource& source);
