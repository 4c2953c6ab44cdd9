#include "files/codec/bitmap_header.h"

#include <algorithm>

#include "files/codec/invalid_bitmap.h"
#include "files/codec/little_endian.h"

namespace {

constexpr std::uint32_t FileHeaderSize = 14;
constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t LargestKnownHeaderSize = 124;  // BITMAPV5HEADER

enum Compression : std::uint32_t {
    BiRgb = 0,
    BiRle8 = 1,
    BiRle4 = 2,
    BiBitFields = 3,
    BiAlphaBitFields = 6
};

// An info header of any length from 40 bytes: the fields past the known ones are not read.
bool IsInfoHeader(std::uint32_t size) {
    return size >= InfoHeaderSize;
}
// Shorter OS/2 2.x headers, from 16 bytes; absent fields are 0.
bool IsShortOs2Header(std::uint32_t size) {
    return size >= 16 && size < InfoHeaderSize;
}

void ReadCore(const std::uint8_t* info, BitmapHeader& h) {
    h.width = LoadU16(info + 4);
    h.storedHeight = LoadU16(info + 6);
    h.planes = LoadU16(info + 8);
    h.bitCount = LoadU16(info + 10);
    h.paletteEntrySize = 3;
}

void ReadInfo(const std::uint8_t* info, BitmapHeader& h) {
    h.width = LoadI32(info + 4);
    h.storedHeight = LoadI32(info + 8);
    h.planes = LoadU16(info + 12);
    h.bitCount = LoadU16(info + 14);
    h.compression = LoadU32(info + 16);
    h.colorsUsed = LoadU32(info + 32);
}

std::array<std::uint32_t, 4> DefaultMasks(int bitCount) {
    if (bitCount == 16) return {0x7C00, 0x03E0, 0x001F, 0};
    // A 32-bit pixel keeps its fourth byte as alpha, as when its rows are taken directly.
    return {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
}

// Headers from 52 bytes hold the colour masks (from 56 the alpha mask too); after a shorter
// one the masks follow it.
void ReadMasks(ByteSource& source, const std::uint8_t* info, BitmapHeader& h) {
    const int count = h.compression == BiAlphaBitFields ? 4 : 3;
    std::uint8_t stored[16] = {};
    if (h.headerSize < 52) {
        const std::uint32_t length = 4 * count;
        ReadDeclared(source, h.paletteOffset, stored, length);
        h.paletteOffset += length;
    } else {
        const std::uint32_t inHeader = h.headerSize >= 56 ? 16 : 12;
        for (std::uint32_t i = 0; i < inHeader; ++i) stored[i] = info[40 + i];
    }
    for (int i = 0; i < 4; ++i) h.masks[i] = LoadU32(stored + 4 * i);
}

void ChooseEncoding(ByteSource& source, const std::uint8_t* info, BitmapHeader& h) {
    const bool windows = IsInfoHeader(h.headerSize);
    switch (h.compression) {
        case BiRgb:
            h.encoding = BitmapEncoding::Rgb;
            if (h.bitCount == 16 || h.bitCount == 32) h.masks = DefaultMasks(h.bitCount);
            return;
        case BiRle8:
            h.encoding = BitmapEncoding::Rle8;
            return;
        case BiRle4:
            h.encoding = BitmapEncoding::Rle4;
            return;
        case BiBitFields:
        case BiAlphaBitFields:
            // In an OS/2 header, 3 means Huffman coding, which is not supported.
            if (!windows) ThrowInvalidBitmap();
            h.encoding = BitmapEncoding::BitFields;
            ReadMasks(source, info, h);
            return;
        default:
            ThrowInvalidBitmap();
    }
}

}  // namespace

BitmapHeader ReadBitmapHeader(ByteSource& source) {
    std::uint8_t bytes[FileHeaderSize + LargestKnownHeaderSize] = {};
    ReadDeclared(source, 0, bytes, FileHeaderSize + 4);
    BitmapHeader h;
    h.headerSize = LoadU32(bytes + FileHeaderSize);
    if (h.headerSize != CoreHeaderSize && !IsInfoHeader(h.headerSize) &&
        !IsShortOs2Header(h.headerSize)) {
        ThrowInvalidBitmap();
    }
    h.paletteOffset = std::uint64_t{FileHeaderSize} + h.headerSize;
    if (h.paletteOffset > source.Size()) ThrowInvalidBitmap();
    ReadDeclared(source, 0, bytes, FileHeaderSize + std::min(h.headerSize, LargestKnownHeaderSize));
    const std::uint8_t* info = bytes + FileHeaderSize;
    h.pixelOffset = LoadU32(bytes + 10);
    if (h.headerSize == CoreHeaderSize) {
        ReadCore(info, h);
    } else {
        ReadInfo(info, h);
    }
    ChooseEncoding(source, info, h);
    if (h.pixelOffset < h.paletteOffset) ThrowInvalidBitmap();
    return h;
}
