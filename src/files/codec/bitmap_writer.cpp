#include "files/codec/bitmap_writer.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#include "files/codec/little_endian.h"
#include "files/storage/safe_file_writer.h"

static_assert(std::endian::native == std::endian::little,
              "pixels are written to the file as they lie in memory");

namespace {
constexpr std::uint32_t HeadersSize = 54;
}

std::vector<std::uint8_t> EncodeBitmapFile(const TBitmap32& bitmap) {
    const std::uint32_t pixelBytes = static_cast<std::uint32_t>(bitmap.PixelCount() * 4);
    std::vector<std::uint8_t> file(HeadersSize + std::size_t{pixelBytes});
    std::uint8_t* p = file.data();
    p[0] = 'B';
    p[1] = 'M';
    StoreU32(p + 2, HeadersSize + pixelBytes);
    StoreU32(p + 10, HeadersSize);
    StoreU32(p + 14, 40);
    StoreU32(p + 18, static_cast<std::uint32_t>(bitmap.Width()));
    StoreU32(p + 22, static_cast<std::uint32_t>(-bitmap.Height()));
    StoreU16(p + 26, 1);
    StoreU16(p + 28, 32);
    StoreU32(p + 34, pixelBytes);
    if (pixelBytes != 0) std::memcpy(p + HeadersSize, bitmap.Bits(), pixelBytes);
    return file;
}

void WriteBitmapFile(const TBitmap32& bitmap, const std::string& fileName) {
    const std::vector<std::uint8_t> file = EncodeBitmapFile(bitmap);
    const auto isOtherKind = [&](std::span<const std::uint8_t> head, std::uint64_t size) {
        const bool sameKind = size == file.size() && head.size() >= 30 && head[0] == 'B' &&
                              head[1] == 'M' && LoadI32(&head[18]) == bitmap.Width() &&
                              std::abs(std::int64_t{LoadI32(&head[22])}) == bitmap.Height() &&
                              LoadU16(&head[28]) == 32;
        return !sameKind;
    };
    WriteFileReplacing(fileName, file, isOtherKind);
}
