#pragma once
// Pixel memory: large blocks are placed on huge pages where the system offers them, so that
// a fresh picture's first touch costs a fraction of the usual page faults.

#include <cstddef>
#include <cstdlib>
#include <memory>

#include "raster/color32.h"

struct PixelMemoryDeleter {
    void operator()(TColor32* pixels) const noexcept { std::free(pixels); }
};

using PixelMemory = std::unique_ptr<TColor32[], PixelMemoryDeleter>;

// Memory for count pixels (null for none); null too when it cannot be had.
PixelMemory AllocatePixelMemory(std::size_t count);
