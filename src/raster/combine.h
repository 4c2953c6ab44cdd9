#pragma once
// How one item pixel S is combined into the view pixel D beneath it.

#include <cstdint>

#include "raster/color32.h"

// Blend mode with master alpha M (1-255): see combine.cpp for the rule; M = 0 draws nothing.
TColor32 BlendPixel(TColor32 source, TColor32 destination, std::uint8_t masterAlpha);

// Row forms of the three draw modes, count pixels each.
void BlendLine(const TColor32* source, TColor32* destination, int count, std::uint8_t masterAlpha);
void TransparentLine(const TColor32* source, TColor32* destination, int count, TColor32 outerColor);
void OpaqueLine(const TColor32* source, TColor32* destination, int count);
