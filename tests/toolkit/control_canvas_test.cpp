// The canvas: reading what the window shows around a view, and drawing straight onto a
// view's surface (the magnifier's stretched copy and frame).

#include <QImage>

#include "shown_pixels.h"
#include "toolkit/image32.h"
#include "toolkit/standard_controls.h"
#include "toolkit_fixture.h"

namespace {

constexpr TColor32 WindowColour = 0xFFF0F0F0;

class ControlCanvasTest : public ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        form->SetColor(clBtnFace);
        // A neighbour left of the view, and the view, its pixels a gradient with alpha 0.
        neighbour = form->Create<TImage32>(20, 50);
        neighbour->SetBounds(10, 30, 20, 50);
        neighbour->SetColor(clNavy);
        view = form->Create<TImage32>(60, 50);
        view->SetBounds(30, 30, 60, 50);
        view->Bitmap().SetSize(60, 50);
        for (int y = 0; y < 50; ++y) {
            for (int x = 0; x < 60; ++x) view->Bitmap().ScanLine(y)[x] = (x << 16) | (y << 8) | 7;
        }
        view->Bitmap().Changed();
        magnifier = form->Create<TImage32>(40, 40);
        magnifier->SetBounds(200, 30, 40, 40);
        magnifier->SetColor(clBtnFace);
        Show();
    }
    static TColor32 ViewPixel(int x, int y) { return 0xFF000000 | (x << 16) | (y << 8) | 7; }

    void Magnify() {
        magnifier->Canvas().CopyRect({0, 0, 40, 40}, view->Canvas(), {8, 8, 28, 28});
        magnifier->Canvas().SetBrushColor(clGray);
        magnifier->Canvas().FrameRect({0, 0, 40, 40});
    }
    QRect MagnifierInWindow() const {
        const QWidget* surface = magnifier->Widget();
        return {surface->mapTo(surface->window(), QPoint(0, 0)), surface->size()};
    }
    // What the window's controls paint over the magnifier.
    QImage Painted() const {
        return form->Widget()
            ->window()
            ->grab(MagnifierInWindow())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    TImage32* neighbour = nullptr;
    TImage32* view = nullptr;
    TImage32* magnifier = nullptr;
};

TEST_F(ControlCanvasTest, InsideTheViewItsDisplayedPixelsMadeOpaque) {
    const TBitmap32 read = view->Canvas().ReadPixels({10, 5, 20, 25});
    ASSERT_EQ(read.Width(), 10);
    ASSERT_EQ(read.Height(), 20);
    EXPECT_EQ(read.Pixel(0, 0), ViewPixel(10, 5));
    EXPECT_EQ(read.Pixel(9, 19), ViewPixel(19, 24));
}

TEST_F(ControlCanvasTest, AroundTheViewWhatTheWindowShowsThere) {
    // From 25 left of the view to 5 inside, and 10 above the view's top to 5 inside.
    const TBitmap32 read = view->Canvas().ReadPixels({-25, -10, 5, 5});
    EXPECT_EQ(read.Pixel(29, 14), ViewPixel(4, 4));
    EXPECT_EQ(read.Pixel(24, 14), Color32(clNavy));  // the neighbour, view x -1
    EXPECT_EQ(read.Pixel(5, 14), Color32(clNavy));   // view x -20, the neighbour's left edge
    EXPECT_EQ(read.Pixel(4, 14), WindowColour);      // the form between them
    EXPECT_EQ(read.Pixel(24, 9), WindowColour);      // above the neighbour
}

TEST_F(ControlCanvasTest, BeyondTheWindowItsColour) {
    // Window x -30 to 10, y -10 to 30: the corner pixel is the neighbour's top-left one.
    const TBitmap32 read = view->Canvas().ReadPixels({-60, -40, -19, 1});
    EXPECT_EQ(read.Pixel(0, 0), WindowColour);
    EXPECT_EQ(read.Pixel(40, 40), Color32(clNavy));
    const TBitmap32 below = view->Canvas().ReadPixels({0, 200, 4, 204});
    EXPECT_EQ(below.Pixel(3, 3), WindowColour);
}

TEST_F(ControlCanvasTest, AReadAroundTheViewTakesNothingPendingAwayFromTheScreen) {
    // Changes not yet painted: the view's own, and its neighbour's.
    view->Bitmap().Clear(Color32(clRed));
    neighbour->SetColor(clLime);
    const TBitmap32 read = view->Canvas().ReadPixels({-10, -10, 20, 20});
    // The view as it is about to show; around it, what the window shows now.
    EXPECT_EQ(read.Pixel(15, 15), Color32(clRed));
    EXPECT_EQ(read.Pixel(5, 15), Color32(clNavy));

    Application->ProcessMessages();
    EXPECT_TRUE(ShowsEverywhere(Shown(view->Widget()), [](int, int) { return Color32(clRed); }));
    EXPECT_TRUE(
        ShowsEverywhere(Shown(neighbour->Widget()), [](int, int) { return Color32(clLime); }));
    EXPECT_EQ(view->Canvas().ReadPixels({-10, -10, 20, 20}).Pixel(5, 15), Color32(clLime));
}

TEST_F(ControlCanvasTest, CopyRectStretchesByReplicationAndFrameRectDrawsOnTop) {
    Magnify();
    Application->ProcessMessages();

    const QImage shown = Shown(magnifier->Widget());
    EXPECT_EQ(shown.pixel(0, 0), 0xFF808080u);
    EXPECT_EQ(shown.pixel(39, 20), 0xFF808080u);
    EXPECT_EQ(shown.pixel(2, 2), ViewPixel(9, 9));  // each source pixel a 2 x 2 block
    EXPECT_EQ(shown.pixel(3, 3), ViewPixel(9, 9));
    EXPECT_EQ(shown.pixel(4, 2), ViewPixel(10, 9));
    EXPECT_EQ(shown, Painted()) << "a repaint shows the same picture";
    // Nothing of it is stored in the view's own pixels.
    EXPECT_EQ(magnifier->Displayed().Pixel(2, 2), WindowColour);
}

TEST_F(ControlCanvasTest, AControlStackedAboveTheSurfaceStaysOnTopOfTheDrawing) {
    // Made after the magnifier: it lies over the magnifier's lower-right quarter.
    auto* button = form->Create<TButton>();
    button->SetCaption("Over");
    button->SetBounds(220, 50, 60, 30);
    Application->ProcessMessages();
    Magnify();
    Application->ProcessMessages();
    const QImage shown = Shown(magnifier->Widget());
    EXPECT_EQ(shown, Painted());
    EXPECT_NE(shown.pixel(39, 39), 0xFF808080u) << "the frame's corner lies under the button";
    EXPECT_EQ(shown.pixel(0, 0), 0xFF808080u);
}

TEST_F(ControlCanvasTest, TheSurfacePictureVanishesWhenTheViewIsShownAgain) {
    magnifier->Canvas().FrameRect({0, 0, 40, 40});
    magnifier->SetVisible(false);
    magnifier->Canvas().FrameRect({0, 0, 40, 40});  // drawn while hidden: lost
    magnifier->SetVisible(true);
    Application->ProcessMessages();
    const QImage shown = Shown(magnifier->Widget());
    EXPECT_EQ(shown.pixel(0, 0), WindowColour);
}

}  // namespace
