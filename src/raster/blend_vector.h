#pragma once
// The blend rule of combine.cpp over whole vectors of pixels, where the machine has them.

#include <cstdint>

#include "raster/color32.h"

// Blends the longest prefix of the row that fills whole vectors and returns its length; the
// caller blends the rest pixel by pixel. masterAlpha is 1-255.
int BlendVectors(const TColor32* source, TColor32* destination, int count,
                 std::uint8_t masterAlpha);
