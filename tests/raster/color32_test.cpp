/*
 * Tests converting TColor to TColor32: red and blue trade places and alpha becomes 0xFF, while
 * clSystemColor values are resolved to real colours. It also checks the order and values of
 * StandardColors.
 */
#include "raster/color32.h"

#include <gtest/gtest.h>

namespace {

TEST(Color32, ConversionSwapsRedAndBlueAndResolvesSystemColours) {
    // 0x123456 becomes 0xFF563412: the low three bytes are reversed and 0xFF is added as alpha.
    const std::pair<TColor, TColor32> cases[] = {
        {clLime, 0xFF00FF00},
        {clRed, 0xFFFF0000},
        {clNavy, 0xFF000080},
        {0x123456, 0xFF563412},
        {clBtnFace, 0xFFF0F0F0},
        {clWindowText, 0xFF000000},
        {clSystemColor | 0xFF, 0xFF000000},  // an unknown index gives black
    };
    for (auto [color, expected] : cases) EXPECT_EQ(Color32(color), expected) << std::hex << color;
    EXPECT_EQ(ColorToRGB(clBtnFace), 0xF0F0F0);
    // ColorToRGB gives the plain RGB with no alpha byte, and 0 for an unknown system index.
    EXPECT_EQ(ColorToRGB(clSystemColor | 200), 0);
}

TEST(Color32, StandardColoursInListOrder) {
    const char* names[] = {"clBlack", "clMaroon",  "clGreen",  "clOlive", "clNavy", "clPurple",
                           "clTeal",  "clGray",    "clSilver", "clRed",   "clLime", "clYellow",
                           "clBlue",  "clFuchsia", "clAqua",   "clWhite"};
    // The names must appear in exactly the list's order, index by index.
    for (std::size_t i = 0; i < StandardColors.size(); ++i)
        EXPECT_EQ(StandardColors[i].Name, names[i]);
    EXPECT_EQ(StandardColors[3].Value, clOlive);
    EXPECT_EQ(Color32(StandardColors[10].Value), 0xFF00FF00u);
    EXPECT_EQ(Color32(StandardColors[13].Value), 0xFFFF00FFu);
}

}  // namespace
