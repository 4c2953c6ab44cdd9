#pragma once
// The corpus's reference pictures, read by libpng as 8-bit blue, green, red and alpha.

#include <cstdint>
#include <string>
#include <vector>

#include "raster/color32.h"

struct ReferencePicture {
    int width = 0;
    int height = 0;
    std::vector<TColor32> pixels;  // rows from the top
};

// Throws std::runtime_error for what it cannot read.
ReferencePicture ReadPng(const std::string& fileName);
