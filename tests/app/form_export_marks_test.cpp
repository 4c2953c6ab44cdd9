// The marks beside the view where the saved area ends, read from what the window puts on the
// screen (its backing store, offscreen).

#include <QScreen>

#include "form_fixture.h"
#include "shown_pixels.h"

namespace {

const TColor32 MarkColour = Color32(255, 0, 0) | 0xFF000000;

class ExportMarksTest : public FormTest {
  protected:
    // The window's client area as the screen shows it.
    QImage OnScreen() {
        QWidget* window = form->Widget();
        Application->ProcessMessages();
        return window->screen()
            ->grabWindow(window->winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // A window pixel given in view pixels.
    TColor32 At(const QImage& screen, int viewX, int viewY) const {
        const QPoint at = InWindow({viewX, viewY});
        return ShownPixel(screen, at.x(), at.y());
    }
};

TEST_F(ExportMarksTest, MarkTheFirstColumnAndRowPastTheSavedAreaInTheMargin) {
    Show();
    const QImage screen = OnScreen();
    ASSERT_EQ(screen.size(), QSize(471, 423));
    const TColor32 window = Color32(clBtnFace) | 0xFF000000;
    ASSERT_NE(window, MarkColour);

    // Above the view: column 260, from the view's edge six pixels up, nothing beside it.
    for (int y = -8; y < 0; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(At(screen, ExportWidth, y), y >= -6 ? MarkColour : window);
        EXPECT_EQ(At(screen, ExportWidth - 1, y), window);
        EXPECT_EQ(At(screen, ExportWidth + 1, y), window);
    }
    // Left of the view: row 237.
    for (int x = -8; x < 0; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(At(screen, x, ExportHeight), x >= -6 ? MarkColour : window);
        EXPECT_EQ(At(screen, x, ExportHeight - 1), window);
        EXPECT_EQ(At(screen, x, ExportHeight + 1), window);
    }
    // The view itself shows the body on black, as without the marks (the magnifier lies over
    // its lower right corner).
    const QImage view = screen.copy(form->Image->Left(), form->Image->Top(), form->Image->Width(),
                                    form->Image->Height());
    const TBitmap32& body = form->Bitmap32List->Bitmap(0);
    const QRect magnifier(form->Image2->Left() - form->Image->Left(),
                          form->Image2->Top() - form->Image->Top(), 100, 100);
    EXPECT_TRUE(ShowsEverywhere(view, [&](int x, int y) {
        if (magnifier.contains(x, y)) return ShownPixel(view, x, y);
        return x < body.Width() && y < body.Height() ? body.Pixel(x, y) : Color32(0, 0, 0);
    }));
}

TEST_F(ExportMarksTest, MagnifierShowsAMarkOnlyWhereItsSquareReachesOverIt) {
    Show();
    // At position 1 the square is the cursor's 50 x 50 surroundings, each pixel a 2 x 2 block
    // with the cursor's at (50, 50).
    const auto magnified = [&](QPoint cursor) {
        MoveOverView(cursor);
        return OnScreen().copy(form->Image2->Left(), form->Image2->Top(), 100, 100);
    };
    const auto magnifierPixel = [](const QImage& square, QPoint cursor, int viewX, int viewY) {
        return ShownPixel(square, 50 + 2 * (viewX - cursor.x()), 50 + 2 * (viewY - cursor.y()));
    };
    const auto showsMark = [](const QImage& square) {
        for (int y = 0; y < square.height(); ++y) {
            for (int x = 0; x < square.width(); ++x) {
                if (ShownPixel(square, x, y) == MarkColour) return true;
            }
        }
        return false;
    };

    const QPoint nearTop{ExportWidth, 10};
    const QImage top = magnified(nearTop);
    for (int y = -6; y < 0; ++y)
        EXPECT_EQ(magnifierPixel(top, nearTop, ExportWidth, y), MarkColour);
    EXPECT_NE(magnifierPixel(top, nearTop, ExportWidth, -7), MarkColour);
    EXPECT_NE(magnifierPixel(top, nearTop, ExportWidth - 1, -1), MarkColour);

    const QPoint nearLeft{5, ExportHeight + 3};
    const QImage left = magnified(nearLeft);
    for (int x = -6; x < 0; ++x) {
        EXPECT_EQ(magnifierPixel(left, nearLeft, x, ExportHeight), MarkColour);
    }
    EXPECT_NE(magnifierPixel(left, nearLeft, 0, ExportHeight), MarkColour);

    EXPECT_FALSE(showsMark(magnified({ExportWidth, 40})));
    EXPECT_FALSE(showsMark(magnified({40, ExportHeight})));
}

}  // namespace
