#include "raster/stored_bitmap.h"

#include <cstddef>

#include "raster/exceptions.h"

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
// checked before the bitmap changes, so a short entry leaves it as it was.
void ReadStoredBitmap(std::span<const std::uint8_t> data, TBitmap32& bitmap) {
    if (data.size() < HeaderSize) throw EReadError();
    const auto width = static_cast<std::int32_t>(ReadUInt32(data.data()));
    const auto height = static_cast<std::int32_t>(ReadUInt32(data.data() + 4));
    if (width < 0 || height < 0 || width > TBitmap32::MaxSide || height > TBitmap32::MaxSide) {
        throw EReadError();
    }
    // In 64 bits this cannot overflow, and it refuses absurd sizes before any allocation.
    const std::uint64_t pixelBytes =
        std::uint64_t{4} * static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (pixelBytes > data.size() - HeaderSize) throw EReadError();

    bitmap.SetSizeForOverwrite(width, height);
    const std::uint8_t* p = data.data() + HeaderSize;
    TColor32* bits = bitmap.Bits();
    for (std::size_t i = 0; i < bitmap.PixelCount(); ++i, p += 4) bits[i] = ReadUInt32(p);
}

std::vector<std::uint8_t> WriteStoredBitmap(const TBitmap32& bitmap) {
    std::vector<std::uint8_t> out;
    out.reserve(HeaderSize + bitmap.PixelCount() * 4);
    AppendUInt32(out, static_cast<std::uint32_t>(bitmap.Width()));
    AppendUInt32(out, static_cast<std::uint32_t>(bitmap.Height()));
    for (std::size_t i = 0; i < bitmap.PixelCount(); ++i) AppendUInt32(out, bitmap.Bits()[i]);
    return out;
}
