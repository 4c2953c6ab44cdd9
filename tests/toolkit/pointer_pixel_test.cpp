// The pixel under the pointer at the screen's scale: the view names the pixel that it draws at
// the device pixel under the pointer's hot spot, wherever inside that device pixel the pointer
// lies. Each test runs at the scale of its environment (QT_SCALE_FACTOR); CTest runs them at
// several.

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "device_pixels.h"
#include "toolkit/image32.h"
#include "toolkit_fixture.h"

namespace {

constexpr int ViewLeft = 7, ViewTop = 5;  // odd: at 1.5 the view's edge splits a device pixel
constexpr int ViewWidth = 40, ViewHeight = 30;
constexpr int Marker = 99;  // the blue of every view pixel

// A view pixel's colour names it: red its column, green its row.
constexpr TColor32 Named(int x, int y) {
    return Color32(x, y, Marker);
}

class PointerPixelTest : public ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        view = form->Create<TImage32>(ViewWidth, ViewHeight);
        view->SetBounds(ViewLeft, ViewTop, ViewWidth, ViewHeight);
        TBitmap32& pixels = view->Bitmap();
        pixels.SetSize(ViewWidth, ViewHeight);
        for (int y = 0; y < ViewHeight; ++y) {
            for (int x = 0; x < ViewWidth; ++x) pixels.ScanLine(y)[x] = Named(x, y);
        }
        pixels.Changed();
        view->OnMouseMove = [this](TObject*, TShiftState, int x, int y, TBitmapLayer*) {
            named = QPoint(x, y);
        };
    }

    QWindow* Window() { return form->Widget()->windowHandle(); }
    qreal Ratio() { return Window()->devicePixelRatio(); }

    QImage Device() {
        Application->ProcessMessages();
        return DevicePixels(form->Widget());
    }

    // The view pixel that a device pixel shows, if it shows one.
    static std::optional<QPoint> Drawn(const QImage& device, int x, int y) {
        const QRgb pixel = device.pixel(x, y);
        if (qBlue(pixel) != Marker) return std::nullopt;
        return QPoint(qRed(pixel), qGreen(pixel));
    }

    // The view pixel that a pointer move to a point of the window names, if any.
    std::optional<QPoint> PointAt(QPointF inWindow) {
        named.reset();
        MovePointer(Window(), inWindow);
        Application->ProcessMessages();
        return named;
    }

    TImage32* view = nullptr;
    std::optional<QPoint> named;
};

constexpr double Fractions[] = {0, 0.25, 0.5, 0.75};

TEST_F(PointerPixelTest, EveryPointOfADevicePixelNamesTheViewPixelDrawnThere) {
    Show();
    const qreal ratio = Ratio();
    const QImage device = Device();
    const auto firstDevice = [ratio](int logical) {
        return static_cast<int>(std::floor(logical * ratio));
    };
    // Along a row and down a column, from beside the view to beyond it.
    const int row = firstDevice(ViewTop + 12) + 1;
    const int column = firstDevice(ViewLeft + 20) + 1;
    for (int x = firstDevice(ViewLeft) - 2; x <= firstDevice(ViewLeft + ViewWidth) + 2; ++x) {
        for (const double f : Fractions) {
            SCOPED_TRACE(testing::Message() << "device x " << x + f << " at scale " << ratio);
            EXPECT_EQ(PointAt({(x + f) / ratio, (row + 0.5) / ratio}), Drawn(device, x, row));
        }
    }
    for (int y = firstDevice(ViewTop) - 2; y <= firstDevice(ViewTop + ViewHeight) + 2; ++y) {
        for (const double f : Fractions) {
            SCOPED_TRACE(testing::Message() << "device y " << y + f << " at scale " << ratio);
            EXPECT_EQ(PointAt({(column + 0.5) / ratio, (y + f) / ratio}), Drawn(device, column, y));
        }
    }
}

TEST_F(PointerPixelTest, AtAWholeScalePixelXIsNamedFromXToJustBeforeXPlusOne) {
    Show();
    const qreal ratio = Ratio();
    if (ratio != std::round(ratio)) GTEST_SKIP() << "a fractional scale: " << ratio;
    for (const int x : {0, 13, ViewWidth - 1}) {
        for (const double f : Fractions) {
            SCOPED_TRACE(testing::Message() << "view x " << x + f << " at scale " << ratio);
            EXPECT_EQ(PointAt({ViewLeft + x + f, ViewTop + 9 + f}), QPoint(x, 9));
        }
    }
}

TEST_F(PointerPixelTest, EachViewPixelIsDrawnWholeAndInOrderAlsoAfterAPartialChange) {
    // A few pixels first show another pixel's colour, and a change to them alone, which the
    // view repaints alone, puts them right.
    const TRect changed{20, 10, 23, 14};
    TBitmap32& pixels = view->Bitmap();
    const auto fill = [&](const std::function<TColor32(int x, int y)>& color) {
        for (int y = changed.Top; y < changed.Bottom; ++y) {
            for (int x = changed.Left; x < changed.Right; ++x) pixels.ScanLine(y)[x] = color(x, y);
        }
        pixels.Changed(changed);
    };
    fill([](int, int) { return Named(0, 0); });
    Show();
    Device();
    fill(Named);
    const qreal ratio = Ratio();
    const QImage device = Device();
    // Every device pixel wholly inside the view shows a view pixel; along each axis the view
    // pixels follow each other, each over floor(ratio) or ceil(ratio) device pixels.
    const int left = static_cast<int>(std::ceil(ViewLeft * ratio));
    const int right = static_cast<int>(std::floor((ViewLeft + ViewWidth) * ratio));
    const int top = static_cast<int>(std::ceil(ViewTop * ratio));
    const int bottom = static_cast<int>(std::floor((ViewTop + ViewHeight) * ratio));
    const auto expectRuns = [ratio](const std::vector<int>& shown, int count) {
        std::vector<int> runs(static_cast<std::size_t>(count));
        for (const int pixel : shown) ++runs[static_cast<std::size_t>(pixel)];
        for (std::size_t i = 1; i + 1 < runs.size(); ++i) {
            EXPECT_GE(runs[i], std::floor(ratio)) << "pixel " << i;
            EXPECT_LE(runs[i], std::ceil(ratio)) << "pixel " << i;
        }
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    };
    std::vector<int> columns, rows;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const std::optional<QPoint> pixel = Drawn(device, x, y);
            ASSERT_TRUE(pixel) << "device (" << x << ", " << y << ") shows " << std::hex
                               << device.pixel(x, y);
            if (y == top) columns.push_back(pixel->x());
            if (x == left) rows.push_back(pixel->y());
            ASSERT_EQ(pixel->y(), rows.back()) << "device (" << x << ", " << y << ")";
            ASSERT_EQ(pixel->x(), columns[static_cast<std::size_t>(x - left)]);
        }
    }
    expectRuns(columns, ViewWidth);
    expectRuns(rows, ViewHeight);
}

}  // namespace
