/*
 * Builds the 54-byte file and info headers for 32-bit pixels and copies the bitmap's memory after
 * them unchanged. The static_assert keeps that copy in the little-endian order the file stores.
 */
#include "files/codec/bitmap_writer.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "files/codec/little_endian.h"
#include "files/storage/safe_file_writer.h"

static_assert(std::endian::native == std::endian::little,
              "pixels are written to the file as they lie in memory");

std::array<std::uint8_t, BitmapHeadersSize> EncodeBitmapHeaders(int width, int height) {
    constexpr std::uint32_t headersSize = BitmapHeadersSize;
    // Example: 100 x 50 gives 20,000 pixel bytes and a stored file size of 20,054.
    const std::uint32_t pixelBytes = static_cast<std::uint32_t>(width) * height * 4;
    std::array<std::uint8_t, BitmapHeadersSize> headers{};
    std::uint8_t* p = headers.data();
    p[0] = 'B';
    p[1] = 'M';
    StoreU32(p + 2, headersSize + pixelBytes);
    StoreU32(p + 10, headersSize);
    StoreU32(p + 14, 40);
    StoreU32(p + 18, static_cast<std::uint32_t>(width));
    // A negative height marks rows top first, the order in which the bitmap's memory holds them.
    StoreU32(p + 22, static_cast<std::uint32_t>(-height));
    StoreU16(p + 26, 1);
    // Compression and the colour counts stay 0 from the zero-filled array: uncompressed, with no
    // colour table.
    StoreU16(p + 28, 32);
    StoreU32(p + 34, pixelBytes);
    return headers;
}

std::vector<std::uint8_t> EncodeBitmapFile(const TBitmap32& bitmap) {
    const auto headers = EncodeBitmapHeaders(bitmap.Width(), bitmap.Height());
    const std::size_t pixelBytes = bitmap.PixelCount() * 4;
    std::vector<std::uint8_t> file(headers.size() + pixelBytes);
    std::copy(headers.begin(), headers.end(), file.begin());
    // Skipped for an empty bitmap, so its pointer is never handed to memcpy.
    if (pixelBytes != 0) std::memcpy(file.data() + headers.size(), bitmap.Bits(), pixelBytes);
    return file;
}

void WriteBitmapFile(const TBitmap32& bitmap, const std::string& fileName) {
    WriteFileReplacing(fileName, EncodeBitmapFile(bitmap), TrashRule::KeepAll());
}
