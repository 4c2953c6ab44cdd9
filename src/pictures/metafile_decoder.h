#pragma once
// Metafiles (wmf, emf): the content tells the kind.

#include <cstdint>
#include <span>

#include "raster/bitmap32.h"

// The metafile drawn at its size by the white-and-red test. Content that is neither kind, or
// cannot be drawn, throws EInvalidGraphic("Metafile is not valid"); memory that cannot be had,
// EOutOfResources.
void DecodeMetafile(std::span<const std::uint8_t> content, TBitmap32& into);
