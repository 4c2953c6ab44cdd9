/*
 * Turns a bit-field bitmap's four channel masks into each field's shift, width and largest value,
 * with a table of Scale's results for fields of 8 bits or fewer.
 */
#include "files/codec/bitfields.h"

#include <bit>

#include "files/codec/invalid_bitmap.h"

BitFieldsFormat::BitFieldsFormat(const std::array<std::uint32_t, 4>& masks, int bitCount) {
    const std::uint64_t pixelBits = (std::uint64_t{1} << bitCount) - 1;
    std::uint32_t seen = 0;
    for (int i = 0; i < 4; ++i) {
        // Alpha counts only in 32-bit pixels; the others are made opaque.
        const std::uint32_t mask = (i == 3 && bitCount != 32) ? 0 : masks[i];
        Field& f = fields_[i];
        f.constant = i == 3 ? 0xFF : 0;
        if (mask == 0) continue;
        f.shift = std::countr_zero(mask);
        f.bits = std::popcount(mask);
        const std::uint32_t run = mask >> f.shift;
        // Refused: a mask past the pixel's bits, one overlapping an earlier mask, or one that is
        // not a single run (0xA0: run 0xA, 0xA & 0xB is nonzero; 0xF0 passes).
        if (mask > pixelBits || (seen & mask) != 0 || (run & (run + 1)) != 0) {
            ThrowInvalidBitmap();
        }
        seen |= mask;
        f.max = run;
        if (f.bits <= 8) {
            f.scaled.resize(std::size_t{f.max} + 1);
            for (std::uint32_t v = 0; v <= f.max; ++v) f.scaled[v] = Scale(v, f.max);
        }
    }
}
