#pragma once
// Writing a bitmap as a 32-bit, top-row-first bitmap file with no colour table.

#include <cstdint>
#include <string>
#include <vector>

#include "raster/bitmap32.h"

// The whole file: a 54-byte header (height stored negative), then the pixels as they lie,
// each as blue, green, red, alpha.
std::vector<std::uint8_t> EncodeBitmapFile(const TBitmap32& bitmap);

// Encodes and writes through WriteFileReplacing (links followed, other names and owners kept):
// EFCreateError or EWriteError on failure, with any existing file left as it was. A file that
// is not already a bitmap of this kind (32 bits, this size, this length) goes to the desktop's
// trash before it is replaced: most often the item picture itself, which the save dialog
// proposes. Writing the same name again leaves nothing more there.
void WriteBitmapFile(const TBitmap32& bitmap, const std::string& fileName);
