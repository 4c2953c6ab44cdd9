/*
 * Checks ReadStoredBitmap and WriteStoredBitmap against one byte layout: a little-endian 32-bit
 * width and height, then the pixels row by row from the top, four little-endian bytes each.
 * Reading replaces an existing bitmap's size and pixels but keeps its draw mode, and it ignores
 * bytes after the pixels. On a short or impossible entry it throws EReadError before touching the
 * bitmap or firing its change handler. Writing and then reading gives back the same pixels, and an
 * empty bitmap is stored as eight zero bytes.
 */
#include "raster/stored_bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "raster/exceptions.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(StoredBitmap, ReadsLittleEndianRowsFromTheTopAndIgnoresWhatFollows) {
    const Bytes data = {2,    0,    0,    0,    2,    0,    0,    0,     // 2 x 2
                        0x01, 0x02, 0x03, 0x04, 0x11, 0x12, 0x13, 0x14,  // top row
                        0x21, 0x22, 0x23, 0x24, 0x31, 0x32, 0x33, 0x34,  // bottom row
                        0xEE};
    // Starting at 5 x 5 in blend mode shows that reading replaces the size but not the draw mode.
    TBitmap32 bitmap(5, 5);
    bitmap.SetDrawMode(dmBlend);
    ReadStoredBitmap(data, bitmap);
    ASSERT_EQ(bitmap.Width(), 2);
    ASSERT_EQ(bitmap.Height(), 2);
    // Bytes 01 02 03 04 read little-endian give 0x04030201 for the top-left pixel.
    EXPECT_EQ(bitmap.Pixel(0, 0), 0x04030201u);
    EXPECT_EQ(bitmap.Pixel(1, 0), 0x14131211u);
    EXPECT_EQ(bitmap.Pixel(0, 1), 0x24232221u);
    EXPECT_EQ(bitmap.Pixel(1, 1), 0x34333231u);
    EXPECT_EQ(bitmap.DrawMode(), dmBlend) << "the stored form carries no drawing properties";
}

TEST(StoredBitmap, WritesWhatItReads) {
    TBitmap32 source(3, 2);
    const TColor32 pixels[] = {0xFF000000, 0x80FF0000, 0x0000FF00, 0xFF0000FF, 0x12345678, 0};
    std::copy(std::begin(pixels), std::end(pixels), source.Bits());
    const Bytes data = WriteStoredBitmap(source);
    ASSERT_EQ(data.size(), 8u + 3 * 2 * 4);
    EXPECT_EQ(Bytes(data.begin(), data.begin() + 12),
              (Bytes{3, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0xFF}));

    TBitmap32 copy;
    ReadStoredBitmap(data, copy);
    ASSERT_EQ(copy.Width(), 3);
    ASSERT_EQ(copy.Height(), 2);
    EXPECT_TRUE(std::equal(std::begin(pixels), std::end(pixels), copy.Bits()));

    TBitmap32 empty;
    EXPECT_EQ(WriteStoredBitmap(empty), (Bytes{0, 0, 0, 0, 0, 0, 0, 0}));
    ReadStoredBitmap(WriteStoredBitmap(empty), copy);
    EXPECT_TRUE(copy.Empty());
}

TEST(StoredBitmap, RefusesShortOrAbsurdEntriesAndLeavesTheBitmapAlone) {
    // Worked sizes: 0x00010000 on each side claims 2^32 pixels from four bytes; 0x40000000 x 4 is
    // 2^32, which wraps to 0 in 32 bits; width 0 with height 0x7F000000 claims no pixels but has a
    // side beyond the limit.
    const struct {
        const char* what;
        Bytes data;
    } cases[] = {
        {"nothing", {}},
        {"half a header", {1, 0, 0, 0}},
        {"no pixels", {1, 0, 0, 0, 1, 0, 0, 0}},
        {"one byte short", {1, 0, 0, 0, 1, 0, 0, 0, 1, 2, 3}},
        {"negative width", {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 1, 2, 3, 4}},
        {"negative height", {1, 0, 0, 0, 0, 0, 0, 0x80, 1, 2, 3, 4}},
        {"65536 x 65536 from 12 bytes", {0, 0, 1, 0, 0, 0, 1, 0, 1, 2, 3, 4}},
        {"sizes whose product wraps in 32 bits", {0, 0, 0, 0x40, 4, 0, 0, 0, 1, 2, 3, 4}},
        {"an empty side beyond the limit", {0, 0, 0, 0, 0, 0, 0, 0x7F}},
    };
    for (const auto& c : cases) {
        // A 1 x 1 bitmap with a known colour and a change counter shows that a refused entry
        // alters neither its size nor its pixel, and sends no notification.
        TBitmap32 bitmap(1, 1);
        bitmap.Clear(0xFFABCDEF);
        int changes = 0;
        bitmap.SetOnChange([&](const TRect&) { ++changes; });
        EXPECT_THROW(ReadStoredBitmap(c.data, bitmap), EReadError) << c.what;
        EXPECT_EQ(bitmap.Width(), 1) << c.what;
        EXPECT_EQ(bitmap.Pixel(0, 0), 0xFFABCDEFu) << c.what;
        EXPECT_EQ(changes, 0) << c.what;
    }
}

}  // namespace
