#include "files/codec/direct32.h"

#include <bit>
#include <cstdlib>

#include "files/codec/little_endian.h"
#include "files/codec/picture_size.h"
#include "raster/exceptions.h"

static_assert(std::endian::native == std::endian::little,
              "file pixels are read into the bitmap as they lie");

bool IsDirect32(const std::uint8_t* head) {
    // The fields checked belong to an info header; a 12-byte core header has none of them.
    return LoadU32(head + 14) >= 40 && LoadU16(head + 26) == 1 && LoadU16(head + 28) == 32 &&
           LoadU32(head + 30) == 0;
}

TBitmap32 ReadDirect32(ByteSource& source, const std::uint8_t* head) {
    const std::int32_t storedWidth = LoadI32(head + 18);
    const std::int64_t storedHeight = LoadI32(head + 22);
    const std::int64_t width = storedWidth < 0 ? 0 : storedWidth;
    const std::int64_t height = std::llabs(storedHeight);
    CheckPictureSize(width, height);
    const std::uint64_t offset = LoadU32(head + 10);
    const std::uint64_t rowBytes = static_cast<std::uint64_t>(width) * 4;
    if (offset + rowBytes * height > source.Size()) throw EReadError();

    TBitmap32 bitmap;
    bitmap.SetSizeForOverwrite(static_cast<int>(width), static_cast<int>(height));
    if (bitmap.Empty()) return bitmap;
    const bool bottomUp = storedHeight > 0;
    // Contiguous rows: one read for the whole picture in the order it lies in memory.
    if (!bottomUp) {
        source.ReadExactly(offset, bitmap.Bits(), rowBytes * height);
        return bitmap;
    }
    for (std::int64_t row = 0; row < height; ++row) {
        source.ReadExactly(offset + row * rowBytes,
                           bitmap.ScanLine(static_cast<int>(height - 1 - row)), rowBytes);
    }
    return bitmap;
}
