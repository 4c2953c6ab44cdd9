#pragma once
// Pixels of 16 or 32 bits whose channels are given by bit masks.

#include <array>
#include <cstdint>
#include <vector>

#include "raster/color32.h"

class BitFieldsFormat {
  public:
    // Masks red, green, blue, alpha. Each must be one run of bits inside the pixel, and no two
    // may share a bit; otherwise EInvalidGraphic. A zero colour mask gives 0 in that channel;
    // without an alpha mask (or below 32 bits) pixels are opaque.
    BitFieldsFormat(const std::array<std::uint32_t, 4>& masks, int bitCount);

    TColor32 Convert(std::uint32_t pixel) const {
        return (Channel(3, pixel) << 24) | (Channel(0, pixel) << 16) | (Channel(1, pixel) << 8) |
               Channel(2, pixel);
    }

  private:
    struct Field {
        int shift = 0;
        int bits = 0;
        std::uint32_t max = 0;             // the field's largest value
        std::vector<std::uint8_t> scaled;  // by value, for fields of up to 8 bits
        std::uint8_t constant = 0;         // the channel's value when the mask is empty
    };

    TColor32 Channel(int i, std::uint32_t pixel) const {
        const Field& f = fields_[i];
        if (f.bits == 0) return f.constant;
        const std::uint32_t v = (pixel >> f.shift) & f.max;
        return f.scaled.empty() ? Scale(v, f.max) : f.scaled[v];
    }
    // round(v * 255 / max); no value falls on a tie, since max is odd.
    static std::uint8_t Scale(std::uint64_t v, std::uint64_t max) {
        return static_cast<std::uint8_t>((v * 510 + max) / (2 * max));
    }

    std::array<Field, 4> fields_;
};
