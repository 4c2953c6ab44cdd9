#include "raster/stored_bitmap.h"

#include <bit>
#include <cstddef>
#include <cstring>

#include "raster/exceptions.h"

// Stored pixels are little-endian TColor32, which is how they lie in memory here, so they are
// copied as they stand.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr std::size_t HeaderSize = 8;

std::uint32_t ReadUInt32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

void AppendUInt32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back((value >> shift) & 0xFF);
}

}  // namespace

// Reads as a stream would: bytes after the last pixel are not looked at. Everything is
// checked before the bitmap changes, so a refused entry leaves it as it was.
void ReadStoredBitmap(std::span<const std::uint8_t> data, TBitmap32& bitmap) {
    if (data.size() < HeaderSize) throw EReadError();
    const auto width = static_cast<std::int32_t>(ReadUInt32(data.data()));
    const auto height = static_cast<std::int32_t>(ReadUInt32(data.data() + 4));
    if (width < 0 || height < 0 || !TBitmap32::FitsLimit(width, height)) throw EReadError();
    // Checked before any allocation, so that a few hostile bytes cannot ask for a gigabyte.
    const std::size_t pixelBytes =
        std::size_t{4} * static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (pixelBytes > data.size() - HeaderSize) throw EReadError();

    bitmap.SetSizeForOverwrite(width, height);
    if (pixelBytes != 0) std::memcpy(bitmap.Bits(), data.data() + HeaderSize, pixelBytes);
}

std::vector<std::uint8_t> WriteStoredBitmap(const TBitmap32& bitmap) {
    std::vector<std::uint8_t> out;
    out.reserve(HeaderSize + bitmap.PixelCount() * 4);
    AppendUInt32(out, static_cast<std::uint32_t>(bitmap.Width()));
    AppendUInt32(out, static_cast<std::uint32_t>(bitmap.Height()));
    out.resize(HeaderSize + bitmap.PixelCount() * 4);
    if (!bitmap.Empty())
        std::memcpy(out.data() + HeaderSize, bitmap.Bits(), bitmap.PixelCount() * 4);
    return out;
}
