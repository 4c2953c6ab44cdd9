// Moving the item with the middle button held on the view: by whole view pixels, through the
// arrow controls, so that everything after it is as after the arrows.

#include <initializer_list>

#include "item_fixture.h"

namespace {

constexpr int ItemWidth = 20;
constexpr int ItemHeight = 10;

class DragTest : public ItemTest {
  protected:
    void LoadItem() { Load(Write("item.bmp", Pattern(ItemWidth, ItemHeight))); }

    // A drag through the window: the middle button pressed on a view point, the pointer moved by
    // each extent in turn, released at the last.
    void Drag(QPoint from, std::initializer_list<QPoint> extents,
              Qt::MouseButton button = Qt::MiddleButton) {
        QTest::mousePress(Window(), button, {}, InWindow(from));
        QPoint at = from;
        for (const QPoint extent : extents) {
            at = from + extent;
            QTest::mouseMove(Window(), InWindow(at));
        }
        QTest::mouseRelease(Window(), button, {}, InWindow(at));
        Application->ProcessMessages();
    }

    // The arrow presses that take the item from (0, 0) to an offset.
    void PressArrows(QPoint offset) {
        for (int i = 0; i < std::abs(offset.x()); ++i) form->UpX->Step(offset.x() > 0 ? 1 : -1);
        for (int i = 0; i < std::abs(offset.y()); ++i) form->UpY->Step(offset.y() > 0 ? -1 : 1);
        Application->ProcessMessages();
    }

    void ExpectOffset(QPoint offset) {
        EXPECT_EQ(QPoint(form->OffsetX, form->OffsetY), offset);
        EXPECT_EQ(form->Label1->Caption(), "X: " + std::to_string(offset.x()));
        EXPECT_EQ(form->Label2->Caption(), "Y: " + std::to_string(offset.y()));
    }
};

TEST_F(DragTest, SevenRightAndThreeUpIsSevenAndThreeArrowPresses) {
    LoadItem();
    Drag({100, 100}, {{2, 0}, {5, -1}, {7, -3}});
    const ItemState dragged = StateOf(*form);
    const TBitmap32 draggedView = OnScreen(form->Image->Widget());
    ExpectOffset({7, -3});
    EXPECT_EQ(form->Edit1->Text(), "7");
    EXPECT_EQ(form->Edit2->Text(), "3");

    Load(form->oPicture->FileName());
    PressArrows({7, -3});
    EXPECT_EQ(StateOf(*form), dragged);
    ExpectPixels(
        OnScreen(form->Image->Widget()), {0, 0, ExportWidth, ExportHeight},
        [&](int x, int y) { return Rgb(draggedView.Pixel(x, y)); }, 0x00FFFFFF);
    EXPECT_TRUE(Errors.empty());
}

TEST_F(DragTest, FollowsThePointerBeyondTheViewWithinTheLimits) {
    LoadItem();
    PressArrows({290, 0});
    // Out of the view to the left and far below it, then right past the limit: the item keeps
    // to the pointer until a limit holds it.
    Drag({10, 10}, {{-30, 0}, {-30, 400}, {25, 400}});
    ExpectOffset({300, 300});
    // From the limit, back the way it came: the pointer's own place counts, not the limit's.
    Drag({10, 10}, {{-5, 0}, {-20, -100}});
    ExpectOffset({280, 200});
}

TEST_F(DragTest, FromAnywhereOnTheViewButTheMagnifier) {
    LoadItem();
    Drag({400, 20}, {{-3, 2}});  // on the view's colour, right of the body
    ExpectOffset({-3, 2});
    Drag({400, 250}, {{-3, 2}});  // on the magnifier, which lies over the view
    ExpectOffset({-3, 2});
}

TEST_F(DragTest, OtherButtonsKeepTheirMeaning) {
    LoadItem();
    Drag({30, 30}, {{4, 4}}, Qt::LeftButton);  // a click on the view: the colour background
    Drag({30, 30}, {{4, 4}}, Qt::RightButton);
    ExpectOffset({0, 0});
    EXPECT_EQ(form->Image->Tag, 1);
    EXPECT_EQ(form->Image->Color(), clLime);

    Drag({30, 30}, {});  // a middle click moves nothing and switches nothing
    ExpectOffset({0, 0});
    EXPECT_EQ(form->Image->Tag, 1);
}

TEST_F(DragTest, MovesNothingBeforeALoad) {
    Drag({30, 30}, {{4, 4}});
    ExpectOffset({0, 0});
    EXPECT_EQ(form->Edit1->Text(), "0");
    EXPECT_EQ(form->Edit2->Text(), "0");
    EXPECT_TRUE(Errors.empty());
}

TEST_F(DragTest, TheMagnifierFollowsThePointerAndShowsTheItemMoved) {
    const ItemPicture item{ItemWidth, ItemHeight, [](int, int) { return Color32(200, 100, 60); }};
    Load(Write("item.bmp", item));
    // The pointer ends on the item, which the drag has brought there.
    Drag({5, 5}, {{10, 5}, {20, 10}});
    ExpectOffset({20, 10});
    EXPECT_EQ(form->Label4->Caption(), "Zoom 4x (25, 15)");
    EXPECT_EQ(MagnifiedCentre(), Color32(200, 100, 60) & 0x00FFFFFF);
}

}  // namespace
