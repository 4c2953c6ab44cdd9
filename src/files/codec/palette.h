#pragma once
// The colour table of a paletted bitmap, always 256 entries long.

#include <array>

#include "files/codec/bitmap_header.h"
#include "raster/color32.h"

// Every index maps to an opaque colour; indexes beyond the stored table give black.
using Palette = std::array<TColor32, 256>;

// Reads the entries that the header declares (all 2^bitCount when it declares none, never
// more), right after the headers: where the pixel offset points inside the table, the bytes
// there serve as both. A file that ends inside the table is not valid.
Palette ReadPalette(ByteSource& source, const BitmapHeader& header);
