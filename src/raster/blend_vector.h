#pragma once
// The blend rule of combine.cpp over a row, eight pixels at a time.

#include <cstdint>
#include <vector>

#include "raster/color32.h"

// Blends count (at least 1) pixels, masterAlpha 1-255, whole vectors at a time.
void BlendVectors(const TColor32* source, TColor32* destination, int count,
                  std::uint8_t masterAlpha);

using BlendFunction = void (*)(const TColor32* source, TColor32* destination, int count,
                               std::uint8_t masterAlpha);
struct BlendVariant {
    const char* Name;
    BlendFunction Blend;
};
// The compilations of BlendVectors this processor runs, narrowest first; BlendVectors uses the
// last. Each must give the same pixels.
std::vector<BlendVariant> BlendVariants();
