/*
 * Fills all 256 entries with black, then overwrites the stored ones, read as 3-byte core or 4-byte
 * info entries in blue, green, red order.
 */
#include "files/codec/palette.h"

#include <algorithm>

#include "files/codec/invalid_bitmap.h"

Palette ReadPalette(ByteSource& source, const BitmapHeader& header) {
    Palette palette;
    palette.fill(Color32(0, 0, 0));
    const std::uint64_t indexes = std::uint64_t{1} << header.bitCount;
    const std::uint64_t declared = header.colorsUsed == 0 ? indexes : header.colorsUsed;
    // Example: 4 bits with colorsUsed 300 gives min(300, 16) = 16 entries; colorsUsed 0 also gives
    // 16.
    const std::size_t count = std::min(declared, indexes);

    std::uint8_t stored[256 * 4];
    ReadDeclared(source, header.paletteOffset, stored, count * header.paletteEntrySize);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = stored + i * header.paletteEntrySize;
        palette[i] = Color32(entry[2], entry[1], entry[0]);
    }
    return palette;
}
