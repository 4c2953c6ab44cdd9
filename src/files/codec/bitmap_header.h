#pragma once
// The headers of a "BM" file: file header, core or info header of any size, colour masks.

#include <array>
#include <cstdint>

#include "files/codec/byte_source.h"

enum class BitmapEncoding { Rgb, Rle8, Rle4, BitFields };

struct BitmapHeader {
    std::uint32_t headerSize = 0;
    std::int64_t width = 0;
    std::int64_t storedHeight = 0;  // positive: rows bottom first
    int planes = 0;
    int bitCount = 0;
    std::uint32_t compression = 0;  // as stored
    BitmapEncoding encoding = BitmapEncoding::Rgb;
    std::uint32_t colorsUsed = 0;
    std::uint64_t paletteOffset = 0;
    int paletteEntrySize = 4;
    std::uint64_t pixelOffset = 0;
    std::array<std::uint32_t, 4> masks{};  // red, green, blue, alpha; BitFields only
};

// Reads and checks the headers; throws EInvalidGraphic for what cannot be decoded, a file that
// ends inside them included.
BitmapHeader ReadBitmapHeader(ByteSource& source);
