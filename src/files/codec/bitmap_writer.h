#pragma once
// Writing a bitmap as a 32-bit, top-row-first bitmap file with no colour table.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "raster/bitmap32.h"

// The bytes before the pixels: a file header and an info header.
inline constexpr std::size_t BitmapHeadersSize = 54;

// The headers for width x height pixels of 32 bits, rows top first (height stored negative).
std::array<std::uint8_t, BitmapHeadersSize> EncodeBitmapHeaders(int width, int height);

// The whole file: the headers, then the pixels as they lie, each as blue, green, red, alpha.
std::vector<std::uint8_t> EncodeBitmapFile(const TBitmap32& bitmap);

// Encodes and writes through WriteFileReplacing: whatever file it replaces goes to the trash
// first. EFCreateError or EWriteError on failure, with any existing file left as it was.
void WriteBitmapFile(const TBitmap32& bitmap, const std::string& fileName);
