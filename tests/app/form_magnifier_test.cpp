// The magnifier and its readout, read back from what the window shows.

#include <QApplication>
#include <string>
#include <vector>

#include "device_pixels.h"
#include "form_fixture.h"
#include "shown_pixels.h"

namespace {

constexpr TColor32 FrameColor = Color32(128, 128, 128);

class MagnifierTest : public FormTest {
  protected:
    // A picture whose pixels name their place: red the column, green the row.
    void ShowPattern() {
        TBitmap32 pattern(ExportWidth, ExportHeight);
        for (int y = 0; y < pattern.Height(); ++y) {
            for (int x = 0; x < pattern.Width(); ++x) {
                pattern.ScanLine(y)[x] = Color32(x % 256, y, 100 + x / 256);
            }
        }
        form->Image->Bitmap().Assign(pattern);
        Show();
        Application->ProcessMessages();
    }
    // The magnifier as the screen shows it once pending messages have run.
    QImage Magnifier() {
        Application->ProcessMessages();
        return Shown(form->Image2->Widget());
    }
    // What the window shows at a point given in view pixels; the window's colour outside it.
    TColor32 WindowPixel(const QImage& window, int viewX, int viewY) const {
        const QPoint at = InWindow({viewX, viewY});
        if (!window.rect().contains(at)) return Color32(clBtnFace);
        return ShownPixel(window, at.x(), at.y());
    }
    void PressZoomKey(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
};

bool OnFrame(int i, int j) {
    return i == 0 || j == 0 || i == 99 || j == 99;
}

TEST_F(MagnifierTest, AtPositionOneEachWindowPixelAroundTheCursorBecomesATwoByTwoBlock) {
    ShowPattern();
    struct Case {
        QPoint move;
        QPoint cursor;
        const char* label;
    };
    const Case cases[] = {
        {{100, 100}, {100, 100}, "Zoom 4x (100, 100)"},
        {{0, 0}, {0, 0}, "Zoom 4x (0, 0)"},              // three quarters outside the view
        {{100, 290}, {100, 290}, "Zoom 4x (100, 290)"},  // reaches below the view
        {{340, 50}, {260, 50}, "Zoom 4x (260, 50)"},     // X capped at the bodies' width
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MoveOverView(c.move);
        EXPECT_EQ(form->Label4->Caption(), c.label);
        EXPECT_EQ(QPoint(form->CursorX, form->CursorY), c.cursor);
        const QImage window = Shown(form->Widget());
        EXPECT_TRUE(ShowsEverywhere(Magnifier(), [&](int i, int j) {
            if (OnFrame(i, j)) return FrameColor;
            return WindowPixel(window, c.cursor.x() - 25 + i / 2, c.cursor.y() - 25 + j / 2);
        }));
    }
    // Below the view the square shows the window, not more of the view: view row 296 lies on
    // the window's own background, above the track bar.
    MoveOverView({100, 290});
    EXPECT_EQ(ShownPixel(Magnifier(), 50, 62), Color32(clBtnFace));
}

TEST_F(MagnifierTest, HigherZoomsReplicateTheSquareOfHalfWidthRoundedToEven) {
    ShowPattern();
    const QPoint cursor{100, 100};
    MoveOverView(cursor);
    ASSERT_TRUE(form->ZoomBar->Focused());
    struct Case {
        int position;
        int half;
        const char* label;
    };
    const Case cases[] = {
        {2, 12, "Zoom 8x (100, 100)"},  // 12.5 rounds to 12
        {3, 8, "Zoom 12x (100, 100)"},
        {4, 6, "Zoom 16x (100, 100)"},
        {3, 8, "Zoom 12x (100, 100)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PressZoomKey(c.position > form->ZoomBar->Position() ? Qt::Key_Right : Qt::Key_Left);
        ASSERT_EQ(form->ZoomBar->Position(), c.position);
        EXPECT_EQ(form->Label4->Caption(), c.label);
        const QImage shown = Magnifier();
        // The source column and row behind each magnifier column and row, read from the
        // pattern along the middle row and column (the frame hides the outermost ones).
        std::vector<int> column(100), row(100);
        for (int i = 1; i < 99; ++i) {
            column[i] = RedComponent(ShownPixel(shown, i, 50));
            row[i] = GreenComponent(ShownPixel(shown, 50, i));
        }
        column[0] = column[1], column[99] = column[98], row[0] = row[1], row[99] = row[98];
        EXPECT_EQ(column[50], cursor.x());
        EXPECT_EQ(row[50], cursor.y());
        for (const auto* axis : {&column, &row}) {
            const int origin = (axis == &column ? cursor.x() : cursor.y()) - c.half;
            EXPECT_EQ(axis->front(), origin);
            EXPECT_EQ(axis->back(), origin + 2 * c.half - 1);
            // Each source pixel in turn, as a block of floor or ceil of 100 / 2r.
            int runStart = 0;
            for (int i = 1; i <= 100; ++i) {
                if (i < 100 && (*axis)[i] == (*axis)[i - 1]) continue;
                const int run = i - runStart;
                EXPECT_GE(run, 100 / (2 * c.half)) << "block ending at " << i;
                EXPECT_LE(run, (100 + 2 * c.half - 1) / (2 * c.half)) << "block ending at " << i;
                if (i < 100) {
                    EXPECT_EQ((*axis)[i], (*axis)[i - 1] + 1);
                }
                runStart = i;
            }
        }
        EXPECT_TRUE(ShowsEverywhere(shown, [&](int i, int j) {
            return OnFrame(i, j) ? FrameColor : Color32(column[i], row[j], 100);
        }));
    }
}

TEST_F(MagnifierTest, ReadoutFollowsTheViewAndADragOutOfItButNotTheMagnifier) {
    ShowPattern();
    MoveOverView({30, 40});
    ASSERT_EQ(form->Label4->Caption(), "Zoom 4x (30, 40)");
    EXPECT_TRUE(form->ZoomBar->Focused());

    // Over the magnifier, with no button held, nothing reaches the view.
    MoveOverView({400, 240});
    EXPECT_EQ(form->Label4->Caption(), "Zoom 4x (30, 40)");

    // A press on the view keeps it reporting moves beyond its edges.
    QTest::mousePress(Window(), Qt::LeftButton, {}, InWindow({30, 40}));
    QTest::mouseMove(Window(), InWindow({-20, 500}));
    EXPECT_EQ(form->Label4->Caption(), "Zoom 4x (-20, 500)");
    QTest::mouseMove(Window(), InWindow({600, -3}));
    EXPECT_EQ(form->Label4->Caption(), "Zoom 4x (260, -3)");
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, InWindow({600, -3}));
    EXPECT_EQ(form->Image->Tag, 0) << "a release outside the view completes no click";

    // The other buttons do not hold the view: beyond it and over the magnifier nothing changes.
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        MoveOverView({30, 40});
        QTest::mousePress(Window(), button, {}, InWindow({30, 40}));
        QTest::mouseMove(Window(), InWindow({85, 385}));
        QTest::mouseMove(Window(), InWindow({400, 240}));
        EXPECT_EQ(form->Label4->Caption(), "Zoom 4x (30, 40)") << button;
        QTest::mouseRelease(Window(), button, {}, InWindow({400, 240}));
    }
}

// At the screen's scale (CTest runs this at several): wherever inside a device pixel the pointer
// lies, the readout and the magnifier's centre name the view pixel drawn there.
TEST_F(MagnifierTest, ReadoutAndMagnifierNameThePixelDrawnUnderThePointer) {
    ShowPattern();
    QWidget* window = form->Widget();
    const qreal ratio = window->windowHandle()->devicePixelRatio();
    const auto device = [ratio](double logical) { return static_cast<int>(logical * ratio); };
    const QImage drawn = DevicePixels(window);
    const int y = device(form->Image->Top() + 70) + 1;
    // The middle of the magnifier's pixel (50, 50), which shows the cursor's pixel.
    const QPoint centre(device(form->Image2->Left() + 50.5), device(form->Image2->Top() + 50.5));
    for (int x = device(form->Image->Left() + 40); x < device(form->Image->Left() + 44); ++x) {
        for (const double fraction : {0.0, 0.25, 0.5, 0.75}) {
            SCOPED_TRACE(testing::Message() << "device x " << x + fraction << " at " << ratio);
            MovePointer(window->windowHandle(), {(x + fraction) / ratio, (y + 0.5) / ratio});
            Application->ProcessMessages();
            const QRgb seen = drawn.pixel(x, y);
            EXPECT_EQ(form->Label4->Caption(), "Zoom 4x (" + std::to_string(qRed(seen)) + ", " +
                                                   std::to_string(qGreen(seen)) + ")");
            EXPECT_EQ(DevicePixels(window).pixel(centre), seen);
        }
    }
}

TEST_F(MagnifierTest, ZoomChangeRedrawsAtTheStoredCursorAndAHiddenMagnifierKeepsNothing) {
    ShowPattern();
    MoveOverView({120, 80});
    form->ZoomBar->SetPosition(4);
    EXPECT_EQ(form->Label4->Caption(), "Zoom 16x (120, 80)");
    EXPECT_EQ(ShownPixel(Magnifier(), 50, 50), Color32(120, 80, 100));

    form->Image2->SetVisible(false);
    form->UpdateMagnifier(10, 20);
    EXPECT_EQ(form->Label4->Caption(), "Zoom 16x (10, 20)");
    form->Image2->SetVisible(true);
    Application->ProcessMessages();
    EXPECT_TRUE(ShowsEverywhere(Magnifier(), [](int, int) { return Color32(clBtnFace); }));
}

}  // namespace
