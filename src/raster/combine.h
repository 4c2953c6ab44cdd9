#pragma once
// How one item pixel S is combined into the view pixel D beneath it.

#include <cstdint>

#include "raster/color32.h"

// Blend mode, S over D with S's alpha A and master alpha M, every channel c of blue, green, red
// and alpha alike:
//   M = 255: A = 0 leaves D; A = 255 gives S; otherwise c becomes
//            (A * S.c + (256 - A) * D.c + 128) div 256.
//   M < 255: the effective alpha E = ((A + 1) * M) div 256 takes A's place; E = 0 leaves D.
//   M = 0:   nothing is drawn.
TColor32 BlendPixel(TColor32 source, TColor32 destination, std::uint8_t masterAlpha);

// Row forms of the three draw modes, count pixels each: blend by BlendPixel; transparent, every
// source pixel but those equal to outerColor replaces D; opaque, every source pixel replaces D.
void BlendLine(const TColor32* source, TColor32* destination, int count, std::uint8_t masterAlpha);
void TransparentLine(const TColor32* source, TColor32* destination, int count, TColor32 outerColor);
void OpaqueLine(const TColor32* source, TColor32* destination, int count);
