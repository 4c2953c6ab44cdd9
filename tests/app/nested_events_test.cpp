// Events handled inside a handler's pending messages: whatever runs there, the screen ends up
// showing the full composition.

#include <QTimer>

#include "item_fixture.h"

namespace {

using NestedEventsTest = ItemTest;

TEST_F(NestedEventsTest, AMoveHandledDuringTheModeSwitchLeavesTheWholeSwitchOnTheScreen) {
    constexpr TColor32 White = Color32(255, 255, 255);
    const ItemPicture item{300, 300, [](int, int) { return White; }};
    Load(Write("white.bmp", item));
    ExpectShown({0, 0, 260, 237}, [&](int x, int y) { return Body(x, y); });  // keyed away

    // A move near the view's left edge waits while the switch reloads the file; the switch's
    // own pending messages handle it, and its magnifier reads the window around the view.
    QTimer::singleShot(0, [this] { MoveOverView({5, 150}); });
    Click(form->btnBlend);
    ASSERT_EQ(form->Label4->Caption(), "Zoom 4x (5, 150)");

    // The composition, worked out here: the white item over the body and the black margin.
    EXPECT_TRUE(ShowsWhereUncovered(form->Image->Widget(), [](int x, int y) {
        return x < 300 && y < 300 ? White : Color32(clBlack);
    }));
    EXPECT_EQ(MagnifiedCentre(), Rgb(White));
}

}  // namespace
