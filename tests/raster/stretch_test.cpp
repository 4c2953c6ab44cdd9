#include "raster/stretch.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The magnifier's stretch: a 2r square onto 100 x 100, each source pixel a solid block of
// floor(100 / 2r) or ceil(100 / 2r) pixels per axis, all source pixels shown in order.
TEST(Stretch, MagnifierBlockSizes) {
    for (int r : {25, 12, 8, 6}) {
        const int side = 2 * r;
        TBitmap32 view(side + 10, side + 10);
        for (int y = 0; y < view.Height(); ++y) {
            for (int x = 0; x < view.Width(); ++x) view.ScanLine(y)[x] = 0xFF000000u | y << 8 | x;
        }
        TBitmap32 magnifier(100, 100);
        StretchNearest(view, {5, 3, 5 + side, 3 + side}, magnifier, {0, 0, 100, 100});

        std::map<TColor32, int> blockWidth, blockHeight;
        for (int i = 0; i < 100; ++i) {
            ++blockWidth[magnifier.Pixel(i, 0)];
            ++blockHeight[magnifier.Pixel(0, i)];
            for (int j = 0; j < 100; ++j) {
                // Columns depend on x only, rows on y only: blocks are solid.
                ASSERT_EQ(magnifier.Pixel(i, j) & 0xFF, magnifier.Pixel(i, 0) & 0xFF);
                ASSERT_EQ(magnifier.Pixel(i, j) & 0xFF00, magnifier.Pixel(0, j) & 0xFF00);
            }
        }
        ASSERT_EQ(blockWidth.size(), std::size_t(side)) << r;
        EXPECT_EQ(blockWidth.begin()->first & 0xFF, 5u);
        EXPECT_EQ(blockHeight.begin()->first >> 8 & 0xFF, 3u);
        for (const auto* blocks : {&blockWidth, &blockHeight}) {
            for (const auto& [pixel, size] : *blocks) {
                EXPECT_GE(size, 100 / side) << r;
                EXPECT_LE(size, (100 + side - 1) / side) << r;
            }
        }
        if (r == 25) {
            EXPECT_EQ(blockWidth.begin()->second, 2);
        }
    }
}

TEST(Stretch, DestinationClippedMappingUnchanged) {
    TBitmap32 source(2, 1);
    source.ScanLine(0)[0] = 1;
    source.ScanLine(0)[1] = 2;
    TBitmap32 destination(3, 1);
    StretchNearest(source, {0, 0, 2, 1}, destination, {-1, 0, 3, 1});  // 2 onto 4, one cut off
    EXPECT_EQ(destination.Pixel(0, 0), 1u);
    EXPECT_EQ(destination.Pixel(1, 0), 2u);
    EXPECT_EQ(destination.Pixel(2, 0), 2u);
}

}  // namespace
