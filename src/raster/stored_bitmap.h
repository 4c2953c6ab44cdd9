#pragma once
// The stored form of a built-in bitmap: width and height as little-endian signed 32-bit
// integers, then width x height TColor32 pixels little-endian, rows from the top.

#include <cstdint>
#include <span>
#include <vector>

#include "raster/bitmap32.h"

// Sets the bitmap's size and pixels from the stored form; throws EReadError when it is short.
void ReadStoredBitmap(std::span<const std::uint8_t> data, TBitmap32& bitmap);
std::vector<std::uint8_t> WriteStoredBitmap(const TBitmap32& bitmap);
