#include "files/codec/bitmap_header.h"

#include "files/codec/invalid_bitmap.h"
#include "files/codec/little_endian.h"

namespace {

constexpr std::uint32_t FileHeaderSize = 14;
constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t LargestHeaderSize = 124;

enum Compression : std::uint32_t {
    BiRgb = 0,
    BiRle8 = 1,
    BiRle4 = 2,
    BiBitFields = 3,
    BiAlphaBitFields = 6
};

bool IsWindowsInfoHeader(std::uint32_t size) {
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}
// OS/2 2.x headers come in any length from 16 to 64 bytes; absent fields are 0.
bool IsOs2InfoHeader(std::uint32_t size) {
    return size >= 16 && size <= 64;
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

// Where the masks are not part of the info header they follow it.
void ReadMasks(ByteSource& source, const std::uint8_t* info, BitmapHeader& h) {
    const int count = h.compression == BiAlphaBitFields ? 4 : 3;
    std::uint8_t stored[16] = {};
    if (h.headerSize == InfoHeaderSize) {
        const std::uint32_t length = 4 * count;
        source.ReadExactly(FileHeaderSize + InfoHeaderSize, stored, length);
        h.paletteOffset += length;
    } else {
        const std::uint32_t inHeader = h.headerSize >= 56 ? 16 : 12;
        for (std::uint32_t i = 0; i < inHeader; ++i) stored[i] = info[40 + i];
    }
    for (int i = 0; i < 4; ++i) h.masks[i] = LoadU32(stored + 4 * i);
}

void ChooseEncoding(ByteSource& source, const std::uint8_t* info, BitmapHeader& h) {
    const bool windows = IsWindowsInfoHeader(h.headerSize);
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
    std::uint8_t bytes[FileHeaderSize + LargestHeaderSize] = {};
    source.ReadExactly(0, bytes, FileHeaderSize + 4);
    BitmapHeader h;
    h.headerSize = LoadU32(bytes + FileHeaderSize);
    if (h.headerSize != CoreHeaderSize && !IsWindowsInfoHeader(h.headerSize) &&
        !IsOs2InfoHeader(h.headerSize)) {
        ThrowInvalidBitmap();
    }
    source.ReadExactly(0, bytes, FileHeaderSize + h.headerSize);
    const std::uint8_t* info = bytes + FileHeaderSize;
    h.pixelOffset = LoadU32(bytes + 10);
    h.paletteOffset = FileHeaderSize + h.headerSize;
    if (h.headerSize == CoreHeaderSize) {
        ReadCore(info, h);
    } else {
        ReadInfo(info, h);
    }
    ChooseEncoding(source, info, h);
    if (h.pixelOffset < h.paletteOffset) ThrowInvalidBitmap();
    return h;
}
