/*
 * Tests how TBitmapLayer draws its bitmap into a view: one to one or scaled by nearest neighbour
 * into its location, clipped to the view and to a clip rectangle, and combined according to the
 * bitmap's draw mode. It also tests when the layer asks for a repaint through the callback passed
 * to its constructor. LayerFixture records those requests and gives each test a 6 x 4 view filled
 * with Ground. Numbered pictures let the expected rows read as picture coordinates.
 */
#include "raster/bitmap_layer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every Numbered pixel has bit 0x100 set, so a drawn pixel never shows as 0 in Shown and cannot be
// mistaken for Ground.
constexpr TColor32 Ground = 0xFF000000;
using Rows = std::vector<std::vector<TColor32>>;

// A picture whose pixels name their own position: 0xFF0001yx.
TBitmap32 Numbered(int width, int height) {
    TBitmap32 bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        // Bits 4 to 7 hold y and bits 0 to 3 hold x, so (2, 1) becomes 0xFF000112; positions are
        // unique only while both sides are at most 16.
        for (int x = 0; x < width; ++x) bitmap.ScanLine(y)[x] = 0xFF000100u | (y << 4) | x;
    }
    return bitmap;
}

struct LayerFixture : ::testing::Test {
    std::vector<TRect> repaints;
    // The layer must stay declared after repaints, because members are built in declaration order
    // and the callback pushes into that vector.
    TBitmapLayer layer{[this](const TRect& area) { repaints.push_back(area); }};
    TBitmap32 view{6, 4};

    void SetUp() override { view.Clear(Ground); }
    // The view as rows of pixels' low 12 bits, Ground shown as 0.
    Rows Shown() const {
        Rows rows;
        for (int y = 0; y < view.Height(); ++y) {
            rows.emplace_back();
            for (int x = 0; x < view.Width(); ++x) {
                const TColor32 p = view.Pixel(x, y);
                rows.back().push_back(p == Ground ? 0 : p & 0xFFF);
            }
        }
        return rows;
    }
};

TEST_F(LayerFixture, DrawsOneToOneClippedToViewAndClip) {
    layer.Bitmap().Assign(Numbered(3, 2));
    struct Case {
        TFloatRect location;
        TRect clip;
        Rows expected;
    };
    const TRect all{0, 0, 6, 4};
    // In the first case the 3 x 2 picture sits at (-1, -1), so only picture row 1, columns 1 and
    // 2, lands at view (0, 0) and (1, 0). In the third case the clip keeps view column 2 only,
    // which is picture column 1.
    const Case cases[] = {
        {{-1, -1, 2, 1},
         all,
         {{0x111, 0x112, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}},
        {{4, 3, 7, 5},
         all,
         {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0x100, 0x101}}},
        {{1, 1, 4, 3},
         {2, 0, 3, 4},
         {{0, 0, 0, 0, 0, 0}, {0, 0, 0x101, 0, 0, 0}, {0, 0, 0x111, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}},
        {{-3, 0, 0, 2}, all, Rows(4, std::vector<TColor32>(6, 0))},     // wholly left
        {{6, 0, 9, 2}, all, Rows(4, std::vector<TColor32>(6, 0))},      // wholly right
        {{0, -20, 3, -18}, all, Rows(4, std::vector<TColor32>(6, 0))},  // wholly above
    };
    for (const Case& c : cases) {
        view.Clear(Ground);
        layer.SetLocation(c.location);
        layer.DrawTo(view, c.clip);
        EXPECT_EQ(Shown(), c.expected) << c.location.Left << "," << c.location.Top;
    }
}

TEST_F(LayerFixture, ScalesByNearestNeighbourIntoAnotherRectangle) {
    layer.Bitmap().Assign(Numbered(3, 2));
    layer.SetLocation({0, 0, 6, 3});  // 3 x 2 onto 6 x 3
    layer.DrawTo(view, view.BoundsRect());
    // The 6 columns double each picture column; view row y takes picture row floor(y * 2 / 3),
    // giving rows 0, 0 and 1; row 3 lies outside the location.
    const Rows expected{{0x100, 0x100, 0x101, 0x101, 0x102, 0x102},
                        {0x100, 0x100, 0x101, 0x101, 0x102, 0x102},
                        {0x110, 0x110, 0x111, 0x111, 0x112, 0x112},
                        {0, 0, 0, 0, 0, 0}};
    EXPECT_EQ(Shown(), expected);

    // Shrunk and partly outside: view column Left + i takes floor(i * 3 / 2) of the picture.
    view.Clear(Ground);
    layer.SetLocation({-1, 2, 1, 4});
    layer.DrawTo(view, view.BoundsRect());
    // Width 2 from a picture of 3: view column -1 takes picture column 0 and is clipped away, and
    // column 0 takes floor(1 * 3 / 2) = 1, which gives 0x101 and 0x111.
    const Rows shrunk{
        {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0x101, 0, 0, 0, 0, 0}, {0x111, 0, 0, 0, 0, 0}};
    EXPECT_EQ(Shown(), shrunk);
}

TEST_F(LayerFixture, ModesCombineAndSkip) {
    layer.Bitmap().SetSize(1, 1);
    layer.Bitmap().Clear(0xFFFFFFFF);
    layer.SetLocation({0, 0, 1, 1});

    layer.Bitmap().SetDrawMode(dmBlend);
    layer.Bitmap().SetMasterAlpha(128);
    layer.DrawTo(view, view.BoundsRect());
    // White over black at master 128 gives (128 * 255 + 128) / 256 = 128 = 0x80 in each colour
    // channel; both alphas are 0xFF, so alpha stays 0xFF.
    EXPECT_EQ(view.Pixel(0, 0), 0xFF808080u);

    view.Clear(Ground);
    layer.Bitmap().SetMasterAlpha(0);  // nothing at all, not even a blend that changes nothing
    layer.DrawTo(view, view.BoundsRect());
    EXPECT_EQ(view.Pixel(0, 0), Ground);

    layer.Bitmap().Clear(0x00000000);
    layer.Bitmap().SetDrawMode(dmTransparent);
    layer.DrawTo(view, view.BoundsRect());
    // In transparent mode the pixel 0x00000000 is skipped, yet 0x00000001 is written although its
    // alpha is 0; the whole value decides here, not alpha alone.
    EXPECT_EQ(view.Pixel(0, 0), Ground);
    layer.Bitmap().Clear(0x00000001);
    layer.DrawTo(view, view.BoundsRect());
    EXPECT_EQ(view.Pixel(0, 0), 0x00000001u);

    layer.Bitmap().Clear(0x12345678);
    layer.Bitmap().SetDrawMode(dmOpaque);
    layer.DrawTo(view, view.BoundsRect());
    // Opaque mode copies the pixel as it is, including its alpha of 0x12.
    EXPECT_EQ(view.Pixel(0, 0), 0x12345678u);
}

TEST_F(LayerFixture, DestinationRoundsHalfToEven) {
    // 0.5 rounds to 0, 1.5 to 2, 2.5 to 2 and -0.5 to 0. Right below Left and Bottom below Top are
    // kept as they are, not swapped.
    layer.SetLocation({0.5f, 1.5f, 2.5f, -0.5f});
    EXPECT_EQ(layer.DestinationRect(), (TRect{0, 2, 2, 0}));
    // Values of 1e30 must end far beyond 2^20 in the right direction rather than wrap; 13.4999
    // rounds down to 13.
    layer.SetLocation({12.5f, 13.4999f, 1e30f, -1e30f});
    EXPECT_EQ(layer.DestinationRect().Left, 12);
    EXPECT_EQ(layer.DestinationRect().Top, 13);
    EXPECT_GT(layer.DestinationRect().Right, 1 << 20);
    EXPECT_LT(layer.DestinationRect().Bottom, -(1 << 20));
}

// The longest side a picture may have (2^28 pixels in one row), moved by the largest offsets,
// keeps its exact width; a long row far to the left is drawn one to one.
TEST_F(LayerFixture, ALongSideStaysExactAtAnyOffset) {
    constexpr int longest = 1 << 28;
    for (const int offset : {-300, 300}) {
        // 2^28 plus or minus 300 needs 29 significant bits, more than the 24 a float has, so the
        // exact results require the location and its rounding to keep that precision.
        layer.SetLocation({double(offset), 0, double(offset) + longest, 1});
        EXPECT_EQ(layer.DestinationRect(), (TRect{offset, 0, offset + longest, 1}));
    }
    TBitmap32 row(200000, 1);
    for (int x = 0; x < row.Width(); ++x) row.ScanLine(0)[x] = 0xFF000000u | x;
    layer.Bitmap().Assign(row);
    // Width 200000 matches the row, so it is drawn one to one: view column 0 shows picture column
    // 199997, column 2 shows 199999, and column 3 lies past Right.
    layer.SetLocation({-199997, 1, 3, 2});
    layer.DrawTo(view, view.BoundsRect());
    EXPECT_EQ(view.Pixel(0, 1), 0xFF000000u | 199997);
    EXPECT_EQ(view.Pixel(2, 1), 0xFF000000u | 199999);
    EXPECT_EQ(view.Pixel(3, 1), Ground);
}

TEST_F(LayerFixture, ChangesAskForRepaintOfTheRectangle) {
    layer.SetLocation({1, 2, 4, 4});
    EXPECT_EQ(repaints, (std::vector<TRect>{{0, 0, 64, 64}, {1, 2, 4, 4}}));
    repaints.clear();
    // A resize, a master alpha change, Changed on a sub-rectangle and hiding the layer each ask
    // for a repaint of the layer's whole rectangle.
    layer.Bitmap().SetSize(3, 2);
    layer.Bitmap().SetMasterAlpha(9);
    layer.Bitmap().Changed(TRect{0, 0, 1, 1});
    layer.SetVisible(false);
    EXPECT_EQ(repaints, std::vector<TRect>(4, TRect{1, 2, 4, 4}));
    repaints.clear();
    // Setting the same location again, or hiding a layer that is already hidden, asks for nothing.
    layer.SetLocation({1, 2, 4, 4});
    layer.SetVisible(false);
    EXPECT_TRUE(repaints.empty());
}

}  // namespace
