#pragma once
// Icon files (ico), read by Qt's icon reader.

#include <cstdint>
#include <span>

#include "raster/bitmap32.h"

// The largest image of the icon (the first of equally large ones), with its own transparency;
// an icon in which no pixel is left with any alpha gets the white-and-red test instead.
// Unreadable content throws EInvalidGraphic("Icon image is not valid"); memory that cannot be
// had, EOutOfResources.
void DecodeIcon(std::span<const std::uint8_t> content, TBitmap32& into);
