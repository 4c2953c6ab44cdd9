#include "files/codec/rle.h"

#include <algorithm>
#include <cstring>

#include "files/codec/byte_cursor.h"
#include "files/codec/invalid_bitmap.h"
#include "files/codec/palette.h"

namespace {

enum Escape : std::uint8_t { EndOfLine = 0, EndOfBitmap = 1, Delta = 2 };

class RlePainter {
  public:
    RlePainter(TBitmap32& bitmap, const Palette& palette) : bitmap_(bitmap), palette_(palette) {}

    bool Done() const { return y_ >= bitmap_.Height(); }
    // count pixels alternating between two indexes (the same one at 8 bits); the part beyond
    // the row is dropped.
    void Run(int count, std::uint8_t even, std::uint8_t odd) {
        const std::int64_t inside = std::clamp<std::int64_t>(bitmap_.Width() - x_, 0, count);
        TColor32* row = bitmap_.ScanLine(bitmap_.Height() - 1 - static_cast<int>(y_));
        for (std::int64_t i = 0; i < inside; ++i) row[x_ + i] = palette_[i % 2 == 0 ? even : odd];
        x_ += count;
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

// The pixel indexes of one byte: two of 4 bits, or the byte itself.
void Indexes(std::uint8_t byte, bool fourBit, std::uint8_t& even, std::uint8_t& odd) {
    even = fourBit ? byte >> 4 : byte;
    odd = fourBit ? byte & 0x0F : byte;
}

// An absolute run: count pixels, stored padded to a 2-byte boundary.
bool PaintAbsolute(ByteCursor& in, RlePainter& painter, int count, bool fourBit) {
    const int perByte = fourBit ? 2 : 1;
    const int bytes = (count + perByte - 1) / perByte;
    std::uint8_t byte = 0;
    std::uint8_t even = 0;
    std::uint8_t odd = 0;
    for (int b = 0; b < bytes + bytes % 2; ++b) {
        if (!in.Next(byte)) return false;
        if (b >= bytes) continue;
        Indexes(byte, fourBit, even, odd);
        painter.Run(std::min(perByte, count - b * perByte), even, odd);
    }
    return true;
}

void Paint(ByteCursor& in, RlePainter& painter, bool fourBit) {
    std::uint8_t first = 0;
    std::uint8_t second = 0;
    while (!painter.Done() && in.Next(first) && in.Next(second)) {
        if (first != 0) {
            std::uint8_t even = 0;
            std::uint8_t odd = 0;
            Indexes(second, fourBit, even, odd);
            painter.Run(first, even, odd);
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

// What the runs leave out is opaque black: one row filled, then copied to the others.
void FillOpaqueBlack(TBitmap32& bitmap) {
    std::fill_n(bitmap.ScanLine(0), bitmap.Width(), Color32(0, 0, 0));
    for (int y = 1; y < bitmap.Height(); ++y) {
        std::memcpy(bitmap.ScanLine(y), bitmap.ScanLine(0), bitmap.Width() * sizeof(TColor32));
    }
}

}  // namespace

TBitmap32 DecodeRle(ByteSource& source, const BitmapHeader& header, int width, int height) {
    const Palette palette = ReadPalette(source, header);
    if (header.pixelOffset >= source.Size()) ThrowInvalidBitmap();
    TBitmap32 bitmap;
    bitmap.SetSizeForOverwrite(width, height);
    FillOpaqueBlack(bitmap);
    ByteCursor in(source, header.pixelOffset);
    RlePainter painter(bitmap, palette);
    Paint(in, painter, header.encoding == BitmapEncoding::Rle4);
    return bitmap;
}
