#include "files/codec/rle.h"

#include <algorithm>

#include "files/codec/byte_cursor.h"
#include "files/codec/palette.h"
#include "raster/exceptions.h"

namespace {

enum Escape : std::uint8_t { EndOfLine = 0, EndOfBitmap = 1, Delta = 2 };

class RlePainter {
  public:
    RlePainter(TBitmap32& bitmap, const Palette& palette) : bitmap_(bitmap), palette_(palette) {}

    bool Done() const { return y_ >= bitmap_.Height(); }
    void Put(std::uint8_t index) {
        if (x_ < bitmap_.Width()) bitmap_.ScanLine(bitmap_.Height() - 1 - y_)[x_] = palette_[index];
        ++x_;
    }
    void NextLine() {
        x_ = 0;
        ++y_;
    }
    void Move(std::uint8_t dx, std::uint8_t dy) {
        x_ += dx;
        y_ += dy;
    }

  private:
    TBitmap32& bitmap_;
    const Palette& palette_;
    // File coordinates, y from the bottom row; both grow by at most 255 per byte read.
    std::int64_t x_ = 0;
    std::int64_t y_ = 0;
};

// Pixel i of a pair of 4-bit indexes, or the byte itself at 8 bits.
std::uint8_t IndexAt(std::uint8_t byte, int i, bool fourBit) {
    if (!fourBit) return byte;
    return i % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

// An absolute run: count pixels, stored padded to a 2-byte boundary.
bool PaintAbsolute(ByteCursor& in, RlePainter& painter, int count, bool fourBit) {
    const int perByte = fourBit ? 2 : 1;
    const int bytes = (count + perByte - 1) / perByte;
    std::uint8_t byte = 0;
    for (int b = 0; b < bytes + bytes % 2; ++b) {
        if (!in.Next(byte)) return false;
        for (int i = 0; i < perByte && b < bytes; ++i) {
            if (b * perByte + i < count) painter.Put(IndexAt(byte, i, fourBit));
        }
    }
    return true;
}

void Paint(ByteCursor& in, RlePainter& painter, bool fourBit) {
    std::uint8_t first = 0;
    std::uint8_t second = 0;
    while (!painter.Done() && in.Next(first) && in.Next(second)) {
        if (first != 0) {
            for (int i = 0; i < first; ++i) painter.Put(IndexAt(second, i, fourBit));
            continue;
        }
        switch (second) {
            case EndOfLine:
                painter.NextLine();
                break;
            case EndOfBitmap:
                return;
            case Delta: {
                std::uint8_t dx = 0;
                std::uint8_t dy = 0;
                if (!in.Next(dx) || !in.Next(dy)) return;
                painter.Move(dx, dy);
                break;
            }
            default:
                if (!PaintAbsolute(in, painter, second, fourBit)) return;
        }
    }
}

}  // namespace

TBitmap32 DecodeRle(ByteSource& source, const BitmapHeader& header, int width, int height) {
    const Palette palette = ReadPalette(source, header);
    if (header.pixelOffset >= source.Size()) throw EReadError();
    TBitmap32 bitmap;
    bitmap.SetSizeForOverwrite(width, height);
    std::fill_n(bitmap.Bits(), bitmap.PixelCount(), Color32(0, 0, 0));
    ByteCursor in(source, header.pixelOffset);
    RlePainter painter(bitmap, palette);
    Paint(in, painter, header.encoding == BitmapEncoding::Rle4);
    return bitmap;
}
