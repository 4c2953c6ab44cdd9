// The image view: what it shows after pending messages run, and its click and move events.

#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#include "raster/view_composition.h"
#include "shown_pixels.h"
#include "toolkit/dispatch.h"
#include "toolkit/image32.h"
#include "toolkit_fixture.h"

namespace {

struct Move {
    int X, Y;
    TBitmapLayer* Layer;
};

class Image32Test : public ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        view = form->Create<TImage32>(100, 80);
        view->SetBounds(40, 30, 100, 80);
        view->OnClick = [this](TObject* sender) {
            EXPECT_EQ(sender, view);
            ++clicks;
        };
        view->OnMouseMove = [this](TObject*, TShiftState, int x, int y, TBitmapLayer* layer) {
            moves.push_back({x, y, layer});
        };
    }
    QWidget* Surface() { return view->Widget(); }
    // Input through the window, as the user gives it: it reaches whichever widget is there.
    QWindow* Window() { return form->Widget()->windowHandle(); }
    QPoint InWindow(QPoint viewPoint) { return viewPoint + QPoint(40, 30); }

    TImage32* view = nullptr;
    int clicks = 0;
    std::vector<Move> moves;
};

TEST_F(Image32Test, LeftPressAndReleaseInsideClickOnce) {
    Show();
    QTest::mouseClick(Window(), Qt::LeftButton, {}, InWindow({10, 10}));
    EXPECT_EQ(clicks, 1);
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, InWindow({10, 10}));
    EXPECT_EQ(clicks, 2);  // a double click counts once
    QTest::mouseClick(Window(), Qt::RightButton, {}, InWindow({10, 10}));
    QTest::mouseClick(Window(), Qt::MiddleButton, {}, InWindow({10, 10}));
    EXPECT_EQ(clicks, 2);
}

TEST_F(Image32Test, ReleaseOutsideTheViewClicksNothing) {
    Show();
    QTest::mousePress(Window(), Qt::LeftButton, {}, InWindow({10, 10}));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, InWindow({150, 10}));
    QTest::mousePress(Window(), Qt::LeftButton, {}, InWindow({-5, 10}));  // on the form
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, InWindow({10, 10}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(Image32Test, MovesAreReportedInViewPixelsAndOutsideWhileTheLeftButtonIsHeld) {
    TBitmapLayer& layer = view->AddBitmapLayer();
    layer.Bitmap().SetSize(10, 10);
    layer.SetLocation({0, 0, 10, 10});
    Show();
    QTest::mouseMove(Window(), InWindow({5, 6}));
    QTest::mouseMove(Window(), InWindow({50, 60}));
    QTest::mousePress(Window(), Qt::LeftButton, {}, InWindow({50, 60}));
    QTest::mouseMove(Window(), InWindow({-30, -25}));
    QTest::mouseMove(Window(), InWindow({130, 100}));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, InWindow({130, 100}));
    QTest::mouseMove(Window(), InWindow({-30, 0}));  // no button held: on the form, not the view

    ASSERT_EQ(moves.size(), 4u);
    EXPECT_EQ(std::make_pair(moves[0].X, moves[0].Y), std::make_pair(5, 6));
    EXPECT_EQ(moves[0].Layer, &layer);
    EXPECT_EQ(std::make_pair(moves[1].X, moves[1].Y), std::make_pair(50, 60));
    EXPECT_EQ(moves[1].Layer, nullptr);
    EXPECT_EQ(std::make_pair(moves[2].X, moves[2].Y), std::make_pair(-30, -25));
    EXPECT_EQ(std::make_pair(moves[3].X, moves[3].Y), std::make_pair(130, 100));
}

TEST_F(Image32Test, OnlyAHeldLeftPressKeepsReportingMovesBeyondTheView) {
    // A control stacked above the view's lower-right corner, view pixels (80, 60) onwards.
    form->Create<TImage32>(30, 30)->SetBounds(120, 90, 30, 30);
    Show();
    const auto dragFromTheView = [this](Qt::MouseButton button) {
        moves.clear();
        QTest::mousePress(Window(), button, {}, InWindow({10, 10}));
        QTest::mouseMove(Window(), InWindow({20, 10}));
        QTest::mouseMove(Window(), InWindow({-30, 10}));  // beside the view
        QTest::mouseMove(Window(), InWindow({90, 70}));   // under the control above it
        QTest::mouseMove(Window(), InWindow({30, 10}));
        QTest::mouseRelease(Window(), button, {}, InWindow({30, 10}));
        std::vector<std::pair<int, int>> reported;
        for (const Move& move : moves) reported.emplace_back(move.X, move.Y);
        return reported;
    };
    using Points = std::vector<std::pair<int, int>>;
    // The press itself first moves the cursor to (10, 10).
    EXPECT_EQ(dragFromTheView(Qt::RightButton), (Points{{10, 10}, {20, 10}, {30, 10}}));
    EXPECT_EQ(dragFromTheView(Qt::MiddleButton), (Points{{10, 10}, {20, 10}, {30, 10}}));
    EXPECT_EQ(dragFromTheView(Qt::LeftButton),
              (Points{{10, 10}, {20, 10}, {-30, 10}, {90, 70}, {30, 10}}));
}

TEST_F(Image32Test, AMiddleDragReportsItsExtentInViewPixelsUntilTheRelease) {
    std::vector<std::string> events;
    view->OnMiddleDragStart = [&](TObject*) { events.emplace_back("start"); };
    view->OnMiddleDrag = [&](TObject*, int dx, int dy) {
        events.push_back("drag " + std::to_string(dx) + "," + std::to_string(dy));
    };
    view->OnMouseMove = [&](TObject*, TShiftState, int x, int y, TBitmapLayer*) {
        events.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    };
    Show();
    const auto move = [this](QPoint at) { QTest::mouseMove(Window(), InWindow(at)); };
    move({10, 10});
    QTest::mousePress(Window(), Qt::MiddleButton, {}, InWindow({10, 10}));
    move({13, 8});
    move({-30, 100});  // beyond the view: the extent alone
    // Input run inside a handler moves nothing under it; the next move makes up for it.
    Dispatch([&] { move({-29, 100}); });
    move({-28, 100});
    QTest::mouseRelease(Window(), Qt::MiddleButton, {}, InWindow({-28, 100}));
    move({20, 20});
    // Each press of a double click starts a drag; one made inside a handler starts none.
    QTest::mouseDClick(Window(), Qt::MiddleButton, {}, InWindow({20, 20}));
    QTest::mousePress(Window(), Qt::MiddleButton, {}, InWindow({20, 20}));
    move({21, 20});
    QTest::mouseRelease(Window(), Qt::MiddleButton, {}, InWindow({21, 20}));
    Dispatch([&] { QTest::mousePress(Window(), Qt::MiddleButton, {}, InWindow({21, 20})); });
    move({25, 20});
    QTest::mouseRelease(Window(), Qt::MiddleButton, {}, InWindow({25, 20}));

    EXPECT_EQ(events,
              (std::vector<std::string>{"move 10,10", "start", "drag 3,-2", "move 13,8",
                                        "drag -40,90", "drag -38,90", "move 20,20", "start",
                                        "start", "start", "drag 1,0", "move 21,20", "move 25,20"}));
}

TEST_F(Image32Test, AFailingHandlerCancelsTheHeldPress) {
    view->OnMouseMove = [](TObject*, TShiftState shift, int, int, TBitmapLayer*) {
        if (shift & static_cast<int>(TShiftStateFlag::ssLeft)) throw Exception("moved");
    };
    Show();
    QTest::mouseMove(Window(), InWindow({10, 10}));
    QTest::mousePress(Window(), Qt::LeftButton, {}, InWindow({10, 10}));
    QTest::mouseMove(Window(), InWindow({12, 10}));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, InWindow({12, 10}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Errors, std::vector<std::string>{"Quillmere|moved."});
}

// Pixels of a view's buffer against a composition built from scratch with the same content.
void ExpectSamePixels(const TBitmap32& shown, const TBitmap32& expected) {
    ASSERT_EQ(shown.Width(), expected.Width());
    ASSERT_EQ(shown.Height(), expected.Height());
    int different = 0;
    for (int y = 0; y < shown.Height(); ++y) {
        for (int x = 0; x < shown.Width(); ++x)
            different += shown.Pixel(x, y) != expected.Pixel(x, y);
    }
    EXPECT_EQ(different, 0);
}

// The same content for a view (colour as TColor) and a bare composition (as TColor32).
template <class Target, class Color>
TBitmapLayer& Paint(Target& target, Color color, TFloatRect location) {
    target.SetColor(color);
    target.Bitmap().SetSize(30, 20);
    target.Bitmap().Clear(0xFF204060);
    TBitmapLayer& layer = target.AddBitmapLayer();
    layer.Bitmap().SetSize(8, 8);
    layer.Bitmap().Clear(0x80FFFFFF);
    layer.Bitmap().SetDrawMode(dmBlend);
    layer.SetLocation(location);
    return layer;
}

TEST_F(Image32Test, AfterPendingMessagesTheViewShowsAFullRecomposition) {
    Show();
    TBitmapLayer& layer = Paint(*view, clLime, {25, 15, 33, 23});
    Application->ProcessMessages();
    layer.SetLocation({60, 50, 68, 58});  // a second, partial change
    Application->ProcessMessages();

    ViewComposition fresh(100, 80);
    Paint(fresh, Color32(clLime), {60, 50, 68, 58});
    fresh.Update();
    ExpectSamePixels(view->Displayed(), fresh.Buffer());

    // And the screen shows the fresh composition's red, green and blue.
    EXPECT_TRUE(ShowsEverywhere(Shown(Surface()),
                                [&](int x, int y) { return fresh.Buffer().Pixel(x, y); }));
}

TEST_F(Image32Test, ChangesReachTheScreenWithoutAnExplicitCall) {
    Show();
    view->SetColor(clRed);
    QEventLoop loop;  // the event loop waits, and brings the view up to date first
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(ShownPixel(Shown(Surface()), 50, 40), 0xFFFF0000u);
}

}  // namespace
