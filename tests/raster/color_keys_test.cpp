/*
 * Tests the colour keys that clear alpha. ApplyNearBlackAndWhiteKeys makes a pixel transparent in
 * one pass when red, green and blue all lie in 0 to 7, or all in 248 to 255. MakeColorTransparent
 * zeroes the alpha of pixels whose RGB matches a key. The last test checks the single pass against
 * 1,024 MakeColorTransparent calls, one for each colour in those two cubes.
 */
#include "raster/color_keys.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(ColorKeys, NearBlackAndWhiteBounds) {
    struct Case {
        std::uint8_t r, g, b;
        bool keyed;
    };
    // The cases sit on the edges, 7 against 8 and 247 against 248; channels from different bands,
    // as in (7, 248, 7), are not keyed.
    const Case cases[] = {
        {7, 7, 7, true},    {0, 0, 0, true},    {248, 255, 250, true},  {255, 255, 255, true},
        {8, 7, 7, false},   {7, 7, 8, false},   {247, 255, 255, false}, {255, 255, 247, false},
        {0, 0, 255, false}, {7, 248, 7, false}, {128, 128, 128, false},
    };
    TBitmap32 bitmap(std::size(cases), 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Alpha 0xC3 shows that a keyed pixel loses only its alpha and keeps its colour.
        bitmap.Bits()[i] = Color32(cases[i].r, cases[i].g, cases[i].b, 0xC3);
    }
    ApplyNearBlackAndWhiteKeys(bitmap);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(bitmap.Bits()[i], Color32(c.r, c.g, c.b, c.keyed ? 0 : 0xC3))
            << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
}

TEST(ColorKeys, MakeColorTransparentMatchesRgbOnly) {
    TBitmap32 bitmap(4, 1);
    const TColor32 pixels[] = {0xFF102030, 0x40102030, 0xFF102031, 0x00102030};
    std::copy(std::begin(pixels), std::end(pixels), bitmap.Bits());
    MakeColorTransparent(bitmap, 0x7F102030);  // the key's alpha plays no part
    EXPECT_EQ(bitmap.Pixel(0, 0), 0x00102030u);
    // Pixels are matched whatever their alpha; a pixel whose alpha is already 0 stays as it was.
    EXPECT_EQ(bitmap.Pixel(1, 0), 0x00102030u);
    EXPECT_EQ(bitmap.Pixel(2, 0), 0xFF102031u);
    EXPECT_EQ(bitmap.Pixel(3, 0), 0x00102030u);
}

// The single pass against the 1,024 passes, on pixels drawn mostly near the key ranges, on a
// width whose rows do not fill whole vectors.
TEST(ColorKeys, OnePassEqualsTheThousandPasses) {
    std::mt19937 random(20261215);
    // Band 0 gives 0 to 15 and band 1 gives 240 to 255, so about half of those values fall just
    // outside a key range; band 2 gives anything. All three channels of a pixel share one band.
    auto channel = [&random](unsigned band) {
        const unsigned v = random() % 16;
        return static_cast<std::uint8_t>(band == 0 ? v : band == 1 ? 255 - v : random() % 256);
    };
    TBitmap32 once(67, 61);
    for (std::size_t i = 0; i < once.PixelCount(); ++i) {
        const unsigned band = random() % 3;
        once.Bits()[i] = Color32(channel(band), channel(band), channel(band),
                                 static_cast<std::uint8_t>(random()));
    }
    TBitmap32 passes(once);
    ApplyNearBlackAndWhiteKeys(once);
    // 2 ranges times 8 cubed gives the 1,024 keys.
    for (int low : {0, 248}) {
        for (int r = low; r < low + 8; ++r) {
            for (int g = low; g < low + 8; ++g) {
                for (int b = low; b < low + 8; ++b) MakeColorTransparent(passes, Color32(r, g, b));
            }
        }
    }
    for (std::size_t i = 0; i < once.PixelCount(); ++i) {
        ASSERT_EQ(once.Bits()[i], passes.Bits()[i]) << i;
    }
}

}  // namespace
