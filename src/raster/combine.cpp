#include "raster/combine.h"

#include <algorithm>

#include "raster/blend_vector.h"

// The blend rule's cases are one formula with weight W = ((A + 1) * M) div 256, which equals A
// when M = 255, raised to 256 for an opaque pixel at M = 255 so that S is copied; W = 0
// leaves D.

TColor32 BlendPixel(TColor32 source, TColor32 destination, std::uint8_t masterAlpha) {
    const unsigned alpha = AlphaComponent(source);
    unsigned weight = ((alpha + 1) * masterAlpha) >> 8;
    if (masterAlpha == 255 && alpha == 255) weight = 256;
    TColor32 result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const unsigned s = (source >> shift) & 0xFF;
        const unsigned d = (destination >> shift) & 0xFF;
        result |= ((weight * s + (256 - weight) * d + 128) >> 8) << shift;
    }
    return result;
}

void BlendLine(const TColor32* source, TColor32* destination, int count, std::uint8_t masterAlpha) {
    if (masterAlpha == 0 || count <= 0) return;
    BlendVectors(source, destination, count, masterAlpha);
}

void TransparentLine(const TColor32* source, TColor32* destination, int count,
                     TColor32 outerColor) {
    for (int i = 0; i < count; ++i) {
        if (source[i] != outerColor) destination[i] = source[i];
    }
}

void OpaqueLine(const TColor32* source, TColor32* destination, int count) {
    std::copy_n(source, std::max(count, 0), destination);
}
