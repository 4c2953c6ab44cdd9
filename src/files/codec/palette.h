#pragma once
// The colour table of a paletted bitmap, always 256 entries long.

#include <array>

#include "files/codec/bitmap_header.h"
#include "raster/color32.h"

// Every index maps to an opaque colour; indexes beyond the stored table give black.
using Palette = std::array<TColor32, 256>;

// Reads the entries that the header declares (all 2^bitCount when it declares none), as far as
// they lie before the pixels; a table cut short by the pixels is taken as it is.
Palette ReadPalette(ByteSource& source, const BitmapHeader& header);
