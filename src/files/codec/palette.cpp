#include "files/codec/palette.h"

#include <algorithm>

Palette ReadPalette(ByteSource& source, const BitmapHeader& header) {
    Palette palette;
    palette.fill(Color32(0, 0, 0));
    const std::uint64_t indexes = std::uint64_t{1} << header.bitCount;
    const std::uint64_t declared = header.colorsUsed == 0 ? indexes : header.colorsUsed;
    const std::uint64_t room =
        (header.pixelOffset - header.paletteOffset) / header.paletteEntrySize;
    const std::size_t count = std::min({declared, indexes, room});

    std::uint8_t stored[256 * 4];
    const std::size_t length = count * header.paletteEntrySize;
    source.ReadExactly(header.paletteOffset, stored, length);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = stored + i * header.paletteEntrySize;
        palette[i] = Color32(entry[2], entry[1], entry[0]);
    }
    return palette;
}
