#pragma once
// Nearest-neighbour scaling by pixel replication.

#include <vector>

#include "raster/bitmap32.h"

// The source index that destination index i (0 <= i < destinationSize) takes:
// floor(i * sourceSize / destinationSize).
constexpr int NearestSourceIndex(int i, int sourceSize, int destinationSize) {
    return static_cast<int>(static_cast<long long>(i) * sourceSize / destinationSize);
}

// NearestSourceIndex for destination indices first .. first + count - 1.
std::vector<int> NearestSourceIndices(int first, int count, int sourceSize, int destinationSize);

// Copies sourceRect of source onto destinationRect of destination, each source pixel a solid
// block (plain copy, no blending). sourceRect must lie inside source; destinationRect is
// clipped to destination.
void StretchNearest(const TBitmap32& source, const TRect& sourceRect, TBitmap32& destination,
                    const TRect& destinationRect);
