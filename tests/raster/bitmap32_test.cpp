/*
 * Checks how TBitmap32 sizes, copies and hands over its pixels, and which areas it reports through
 * the callback set by SetOnChange. Recorded collects each report, so a test clears that list after
 * its setup and then counts only the calls under test. Refused sizes must throw EOutOfResources
 * and leave pixels, size and reports untouched.
 */
#include "raster/bitmap32.h"

#include <gtest/gtest.h>

#include <vector>

#include "raster/exceptions.h"

namespace {

// A bitmap that records every change it reports.
struct Recorded {
    // Recorded's constructor gives the callback its own this pointer, so a copied or moved
    // Recorded would still report into the original's list.
    TBitmap32 bitmap;
    std::vector<TRect> changes;
    Recorded() {
        bitmap.SetOnChange([this](const TRect& area) { changes.push_back(area); });
    }
};

TEST(Bitmap32, RefusedSizesThrowAndChangeNothing) {
    Recorded r;
    r.bitmap.SetSize(3, 2);
    r.bitmap.Clear(0xFF123456);
    // Drops the reports from the setup above, so the emptiness check after the loop covers only
    // the refused calls.
    r.changes.clear();
    // Each pair is refused by both SetSize and SetSizeForOverwrite: one side above 2^28, or a
    // product such as 32768 x 32769 = 2^30 + 2^15 pixels.
    const std::pair<int, int> refused[] = {
        {(1 << 28) + 1, 1}, {0, (1 << 28) + 1}, {32768, 32769}, {20000, 20000}, {1 << 30, 1 << 30}};
    for (auto [w, h] : refused) {
        EXPECT_THROW(r.bitmap.SetSize(w, h), EOutOfResources) << w << "x" << h;
        EXPECT_THROW(r.bitmap.SetSizeForOverwrite(w, h), EOutOfResources) << w << "x" << h;
    }
    EXPECT_EQ(r.bitmap.Width(), 3);
    EXPECT_EQ(r.bitmap.Height(), 2);
    EXPECT_EQ(r.bitmap.Pixel(2, 1), 0xFF123456u);
    EXPECT_TRUE(r.changes.empty());

    // Negative sides count as 0.
    r.bitmap.SetSize(-5, 7);
    // The width is clamped to 0, so the bitmap is empty and holds no memory, yet it still keeps
    // the height it was given.
    EXPECT_TRUE(r.bitmap.Empty());
    EXPECT_EQ(r.bitmap.Height(), 7);
    EXPECT_EQ(r.bitmap.Bits(), nullptr);
}

TEST(Bitmap32, SetSizeZeroFillsAndNamesBothExtents) {
    Recorded r;
    r.bitmap.SetSize(4, 2);
    r.bitmap.Clear(0xFFFFFFFF);
    r.changes.clear();
    r.bitmap.SetSize(2, 4);  // the same pixel count keeps its memory but must still be cleared
    for (std::size_t i = 0; i < r.bitmap.PixelCount(); ++i) EXPECT_EQ(r.bitmap.Bits()[i], 0u);
    ASSERT_EQ(r.changes.size(), 1u);
    // One report covers both extents: width 4 comes from the old 4 x 2 size and height 4 from the
    // new 2 x 4 size.
    EXPECT_EQ(r.changes[0], (TRect{0, 0, 4, 4}));
}

TEST(Bitmap32, AssignCopiesPixelsAndDrawingProperties) {
    TBitmap32 source(2, 3);
    source.Clear(0x80112233);
    source.SetDrawMode(dmTransparent);
    source.SetMasterAlpha(77);
    source.SetOuterColor(0x12345678);
    source.SetCombineMode(cmMerge);
    // This callback fails the test if it is ever called, so Assign must only read from the source.
    source.SetOnChange([](const TRect&) { FAIL() << "the source must not be told"; });

    Recorded r;
    r.bitmap.SetSize(5, 1);
    r.changes.clear();
    r.bitmap.Assign(source);
    EXPECT_EQ(r.bitmap.Width(), 2);
    EXPECT_EQ(r.bitmap.Height(), 3);
    EXPECT_EQ(r.bitmap.Pixel(1, 2), 0x80112233u);
    EXPECT_EQ(r.bitmap.DrawMode(), dmTransparent);
    EXPECT_EQ(r.bitmap.MasterAlpha(), 77);
    EXPECT_EQ(r.bitmap.OuterColor(), 0x12345678u);
    EXPECT_EQ(r.bitmap.CombineMode(), cmMerge);
    ASSERT_EQ(r.changes.size(), 1u);
    // {0, 0, 5, 3} takes width 5 from the old 5 x 1 size and height 3 from the copied 2 x 3 size.
    EXPECT_EQ(r.changes[0], (TRect{0, 0, 5, 3}));

    // The copy constructor carries the pixels and the drawing properties, as Assign does.
    const TBitmap32 copy(source);
    EXPECT_EQ(copy.Pixel(0, 0), 0x80112233u);
    EXPECT_EQ(copy.MasterAlpha(), 77);
}

TEST(Bitmap32, TakePixelsKeepsOwnDrawingProperties) {
    TBitmap32 source(3, 1);
    source.Clear(0xFFABCDEF);
    // The buffer address is kept so the test can show that TakePixels moves the memory instead of
    // copying it.
    const TColor32* memory = source.Bits();
    source.SetMasterAlpha(10);

    Recorded r;
    r.bitmap.SetDrawMode(dmBlend);
    r.changes.clear();
    r.bitmap.TakePixels(source);
    EXPECT_EQ(r.bitmap.Bits(), memory);
    EXPECT_EQ(r.bitmap.Width(), 3);
    EXPECT_EQ(r.bitmap.DrawMode(), dmBlend);
    // The receiver keeps its own default master alpha of 255, not the source's 10.
    EXPECT_EQ(r.bitmap.MasterAlpha(), 255);
    EXPECT_TRUE(source.Empty());
    EXPECT_EQ(source.Bits(), nullptr);
    ASSERT_EQ(r.changes.size(), 1u);
    EXPECT_EQ(r.changes[0], (TRect{0, 0, 3, 1}));
}

TEST(Bitmap32, SettersNotifyOnlyOnChange) {
    Recorded r;
    r.bitmap.SetSize(2, 2);
    r.changes.clear();
    // Each value set here equals the current default, so none of these calls may report anything.
    r.bitmap.SetDrawMode(dmOpaque);
    r.bitmap.SetMasterAlpha(255);
    r.bitmap.SetOuterColor(0);
    r.bitmap.SetCombineMode(cmBlend);
    EXPECT_TRUE(r.changes.empty());

    r.bitmap.SetDrawMode(dmBlend);
    r.bitmap.SetMasterAlpha(128);
    r.bitmap.SetOuterColor(1);
    r.bitmap.SetCombineMode(cmMerge);
    r.bitmap.Clear(0);
    r.bitmap.Changed(TRect{1, 1, 2, 2});
    // Four setters and Clear each report the whole 2 x 2 bitmap; Changed reports only the
    // rectangle it is given.
    const std::vector<TRect> expected(5, TRect{0, 0, 2, 2});
    ASSERT_EQ(r.changes.size(), 6u);
    EXPECT_EQ(std::vector<TRect>(r.changes.begin(), r.changes.begin() + 5), expected);
    EXPECT_EQ(r.changes[5], (TRect{1, 1, 2, 2}));
}

}  // namespace
