#include "files/codec/uncompressed.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <vector>

#include "files/codec/bitfields.h"
#include "files/codec/palette.h"
#include "raster/exceptions.h"

static_assert(std::endian::native == std::endian::little, "pixels are assembled in place");

namespace {

using RowConverter = std::function<void(const std::uint8_t* row, TColor32* into, int width)>;

RowConverter IndexedRows(const Palette& palette, int bitCount) {
    return [palette, bitCount](const std::uint8_t* row, TColor32* into, int width) {
        const unsigned mask = (1u << bitCount) - 1;
        for (int x = 0; x < width; ++x) {
            const unsigned bit = static_cast<unsigned>(x) * bitCount;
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
        into[x] = bgrx | 0xFF000000;
    }
    into[last] = Color32(row[2], row[1], row[0]);
}

RowConverter BitFieldRows(const BitFieldsFormat& format, int bitCount) {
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
    const std::size_t stride = (static_cast<std::size_t>(width) * header.bitCount + 31) / 32 * 4;
    if (header.pixelOffset + stride * height > source.Size()) throw EReadError();

    TBitmap32 bitmap;
    bitmap.SetSizeForOverwrite(width, height);
    // Rows are read in batches of about 256 KiB: few reads, little memory.
    const int batchRows =
        static_cast<int>(std::clamp<std::size_t>((256 << 10) / stride, 1, height));
    std::vector<std::uint8_t> batch(stride * batchRows);
    const bool bottomUp = header.storedHeight > 0;
    for (int first = 0; first < height; first += batchRows) {
        const int rows = std::min(batchRows, height - first);
        source.ReadExactly(header.pixelOffset + stride * first, batch.data(), stride * rows);
        for (int r = 0; r < rows; ++r) {
            const int fileRow = first + r;
            const int y = bottomUp ? height - 1 - fileRow : fileRow;
            convert(batch.data() + stride * r, bitmap.ScanLine(y), width);
        }
    }
    return bitmap;
}
