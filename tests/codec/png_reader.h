#pragma once
// A small PNG reader for the corpus's reference pictures: every colour type and bit depth,
// no interlacing. Channels of 16 bits keep their high byte.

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
