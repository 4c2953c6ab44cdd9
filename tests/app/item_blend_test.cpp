// The drawing modes and the master opacity, as the view shows them.

#include <filesystem>

#include "item_fixture.h"

namespace {

using BlendTest = ItemTest;

// Switching to transparent mode disables the track bar and stores the item unkeyed, so each pixel
// shows as its own colour. Switching back keeps the track bar at 30, giving master alpha 255 - 30
// = 225, and keyed pixels leave the body visible while the rest mix at 225.
TEST_F(BlendTest, TransparentModeShowsEveryPixelAndBlendModeKeysThemAgain) {
    const ItemPicture item = Pattern(150, 230);
    Load(Write("item.bmp", item));
    form->TrackBar->SetPosition(30);

    Click(form->btnBlend);
    EXPECT_EQ(form->btnBlend->Caption(), "Transparent");
    EXPECT_FALSE(form->TrackBar->Enabled());
    ExpectItemBitmap(item, Keyed::No);
    ExpectShown({0, 0, 150, 230}, [&](int x, int y) { return Rgb(item.Pixel(x, y)); });

    Click(form->btnBlend);
    EXPECT_EQ(form->btnBlend->Caption(), "Blend");
    EXPECT_TRUE(form->TrackBar->Enabled());
    EXPECT_EQ(form->TrackBar->Position(), 30);
    EXPECT_EQ(form->ItemLayer->Bitmap().MasterAlpha(), 225);
    ExpectItemBitmap(item, Keyed::Yes);
    ExpectShown({0, 0, 150, 230}, [&](int x, int y) {
        const TColor32 pixel = item.Pixel(x, y);
        return IsKeyColour(pixel) ? Body(x, y) : Mix(pixel, Body(x, y), 225);
    });
    EXPECT_TRUE(Errors.empty());
}

// Position 127 gives alpha 128, about half, so 200, 100, 60 show over black as 100, 50, 30;
// position 255 gives alpha 0 and plain black. Shown colours carry alpha 0, and even position 1
// visibly changes the colour.
TEST_F(BlendTest, TrackBarFadesTheItem) {
    struct Case {
        int position;
        TColor32 item;
        TColor32 shownOverBlack;
    };
    const Case cases[] = {
        {0, Color32(200, 100, 60), Color32(200, 100, 60, 0)},
        {127, Color32(200, 100, 60), Color32(100, 50, 30, 0)},
        {1, Color32(255, 0, 128), Color32(253, 0, 127, 0)},
        {255, Color32(200, 100, 60), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        Load(Write("item.bmp", {10, 10, [&](int, int) { return c.item; }}));
        form->TrackBar->SetPosition(c.position);
        EXPECT_EQ(form->ItemLayer->Bitmap().MasterAlpha(), 255 - c.position);
        // Body pixel (5, 5) must be 0 for these expectations over black to hold.
        ASSERT_EQ(Body(5, 5), 0u);
        EXPECT_EQ(Shown(5, 5), c.shownOverBlack);
    }
}

// A 32-bit item whose alpha is 0 everywhere leaves only the body visible in blend mode;
// transparent mode draws its colours regardless.
TEST_F(BlendTest, ZeroAlphaThroughoutIsInvisibleInBlendModeOnly) {
    const ItemPicture item{20, 20, [](int x, int y) { return Color32(200, 10 * x, 10 * y, 0); }};
    Load(Write("item.bmp", item, 32));
    ExpectShown({0, 0, 20, 20}, [&](int x, int y) { return Body(x, y); });

    Click(form->btnBlend);
    ExpectShown({0, 0, 20, 20}, [&](int x, int y) { return Rgb(item.Pixel(x, y)); });
}

// Switching modes rereads the file, which now holds a 20 by 60 picture, yet the layer keeps its 40
// by 30 place, so the new picture is stretched into it: view (10, 10) shows item (5, 20). The next
// move fits the layer to the picture at offset 1.
TEST_F(BlendTest, ReloadOfAnotherSizeIsDrawnScaledUntilTheNextOffsetChange) {
    const std::string fileName = Write("item.bmp", Pattern(40, 30));
    Load(fileName);
    const ItemPicture other{20, 60, [](int x, int y) { return Color32(10 * x, 4 * y, 100); }};
    Write("item.bmp", other);

    Click(form->btnBlend);
    EXPECT_EQ(form->ItemLayer->Location(), (TFloatRect{0, 0, 40, 30}));
    ExpectShown({0, 0, 40, 30},
                [&](int x, int y) { return Rgb(other.Pixel(x * 20 / 40, y * 60 / 30)); });
    ExpectShown({40, 0, 60, 60}, [&](int x, int y) { return Body(x, y); });

    MoveItem(1, 0);
    ExpectShown({0, 0, 1, 60}, [&](int x, int y) { return Body(x, y); });
    ExpectShown({1, 0, 21, 60}, [&](int x, int y) { return Rgb(other.Pixel(x - 1, y)); });
}

TEST_F(BlendTest, FailedReloadStaysInBlendMode) {
    const std::string fileName = Write("item.bmp", Pattern(40, 30));
    Load(fileName);
    form->TrackBar->SetPosition(10);
    std::filesystem::remove(fileName);
    const ItemState before = StateOf(*form);

    Click(form->btnBlend);

    ASSERT_EQ(Errors.size(), 1u);
    // rfind with position 0 tests that the error text begins with the quoted message.
    EXPECT_EQ(Errors[0].Text.rfind("Cannot open file \"" + fileName + "\". ", 0), 0u)
        << Errors[0].Text;
    EXPECT_EQ(StateOf(*form), before);
}

TEST_F(BlendTest, ModeSwitchRefreshesTheMagnifier) {
    // (16, 11) of the pattern is near-white: left out in blend mode, drawn in transparent mode.
    Load(Write("item.bmp", Pattern(40, 30)));
    ASSERT_TRUE(IsKeyColour(PatternPixel(16, 11)));
    MoveOverView({16, 11});
    EXPECT_EQ(MagnifiedCentre(), Body(16, 11));

    Click(form->btnBlend);
    EXPECT_EQ(MagnifiedCentre(), Rgb(PatternPixel(16, 11)));
}

}  // namespace
