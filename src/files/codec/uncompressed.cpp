/*
 * Decodes uncompressed bitmap rows into a 32-bit bitmap. ConverterFor picks a row converter from
 * the bit count, and DecodeUncompressed checks that the rows fit in the source. It then reads them
 * in pieces and converts each row into its scan line, flipping bottom-up files.
 */
#include "files/codec/uncompressed.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <vector>

#include "files/codec/bitfields.h"
#include "files/codec/invalid_bitmap.h"
#include "files/codec/palette.h"

static_assert(std::endian::native == std::endian::little, "pixels are assembled in place");

namespace {

using RowConverter = std::function<void(const std::uint8_t* row, TColor32* into, int width)>;

RowConverter IndexedRows(const Palette& palette, int bitCount) {
    return [palette, bitCount](const std::uint8_t* row, TColor32* into, int width) {
        const unsigned mask = (1u << bitCount) - 1;
        for (int x = 0; x < width; ++x) {
            const unsigned bit = static_cast<unsigned>(x) * bitCount;
            // Pixels are packed from the high bits down: at 4 bits, x = 3 gives bit 12, so byte 1
            // is shifted by 8 - 4 - 4 = 0 and masked to its low nibble.
            const unsigned index = (row[bit / 8] >> (8 - bitCount - bit % 8)) & mask;
            into[x] = palette[index];
        }
    };
}

// Blue, green, red: read four bytes at a time (the fourth is the next pixel's, replaced by an
// opaque alpha), all but the last pixel, whose fourth byte may lie beyond the row.
void Rgb24Rows(const std::uint8_t* row, TColor32* into, int width) {
    const int last = width - 1;
    for (int x = 0; x < last; ++x, row += 3) {
        std::uint32_t bgrx;
        std::memcpy(&bgrx, row, 4);
        // In little-endian memory the bytes B, G, R, next become B | G << 8 | R << 16 | next <<
        // 24, and the OR replaces that top byte with 255.
        into[x] = bgrx | 0xFF000000;
    }
    into[last] = Color32(row[2], row[1], row[0]);
}

RowConverter BitFieldRows(const BitFieldsFormat& format, int bitCount) {
    // Pixels are assembled little-endian, 2 bytes each at 16 bits and 4 bytes at any other count,
    // and are then decoded by the mask format.
    if (bitCount == 16) {
        return [format](const std::uint8_t* row, TColor32* into, int width) {
            for (int x = 0; x < width; ++x, row += 2)
                into[x] = format.Convert(row[0] | (row[1] << 8));
        };
    }
    return [format](const std::uint8_t* row, TColor32* into, int width) {
        for (int x = 0; x < width; ++x, row += 4) {
            into[x] = format.Convert(std::uint32_t{row[0]} | (std::uint32_t{row[1]} << 8) |
                                     (std::uint32_t{row[2]} << 16) | (std::uint32_t{row[3]} << 24));
        }
    };
}

RowConverter ConverterFor(ByteSource& source, const BitmapHeader& header) {
    switch (header.bitCount) {
        case 1:
        case 2:
        case 4:
        case 8:
            return IndexedRows(ReadPalette(source, header), header.bitCount);
        case 24:
            return Rgb24Rows;
        default:
            return BitFieldRows(BitFieldsFormat(header.masks, header.bitCount), header.bitCount);
    }
}

}  // namespace

TBitmap32 DecodeUncompressed(ByteSource& source, const BitmapHeader& header, int width,
                             int height) {
    const RowConverter convert = ConverterFor(source, header);
    const std::size_t bits = header.bitCount;
    // Each row rounds up to a whole 32-bit word: 100 pixels at 24 bits is 2400 bits, (2400 + 31) /
    // 32 = 75 words, 300 bytes.
    const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
    if (header.pixelOffset + stride * height > source.Size()) ThrowInvalidBitmap();

    TBitmap32 bitmap;
    bitmap.SetSizeForOverwrite(width, height);
    // A positive stored height means the first row in the file is the picture's bottom row.
    const bool bottomUp = header.storedHeight > 0;
    const auto row = [&](int fileRow) {
        return bitmap.ScanLine(bottomUp ? height - 1 - fileRow : fileRow);
    };
    // Pixels are read in pieces of about 256 KiB, few reads and little memory: whole rows, or a
    // row longer than that in parts of a multiple of 8 pixels, which start on a whole byte.
    constexpr std::size_t PieceBytes = 256 << 10;
    // A part is a multiple of 8 pixels, so it starts on a byte: at 24 bits, 262144 / 24 * 8 =
    // 87376 pixels.
    const int partPixels = static_cast<int>(std::min<std::size_t>(width, PieceBytes / bits * 8));
    const int rowsPerPiece =
        partPixels < width
            ? 1
            : static_cast<int>(std::clamp<std::size_t>(PieceBytes / stride, 1, height));
    // Split rows use one row per piece; otherwise a piece holds as many whole rows as fit in 256
    // KiB, at least one and at most the height, so 300-byte rows give 873 per piece.
    std::vector<std::uint8_t> piece(partPixels < width ? PieceBytes : stride * rowsPerPiece);
    for (int first = 0; first < height; first += rowsPerPiece) {
        const std::uint64_t rowStart = header.pixelOffset + stride * first;
        if (partPixels < width) {
            for (int x = 0; x < width; x += partPixels) {
                const int count = std::min(partPixels, width - x);
                source.ReadExactly(rowStart + x * bits / 8, piece.data(), (count * bits + 7) / 8);
                convert(piece.data(), row(first) + x, count);
            }
            continue;
        }
        const int rows = std::min(rowsPerPiece, height - first);
        source.ReadExactly(rowStart, piece.data(), stride * rows);
        for (int r = 0; r < rows; ++r) convert(piece.data() + stride * r, row(first + r), width);
    }
    return bitmap;
}
