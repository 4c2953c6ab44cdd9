#pragma once
// Writing a bitmap as a 32-bit, top-row-first bitmap file with no colour table.

#include <cstdint>
#include <string>
#include <vector>

#include "raster/bitmap32.h"

// The whole file: a 54-byte header (height stored negative), then the pixels as they lie,
// each as blue, green, red, alpha.
std::vector<std::uint8_t> EncodeBitmapFile(const TBitmap32& bitmap);

// Encodes and writes through WriteFileReplacing: EFCreateError or EWriteError on failure, with
// any existing file left as it was.
void WriteBitmapFile(const TBitmap32& bitmap, const std::string& fileName);
