#pragma once
// What the user sees: a widget's pixels as the screen holds them (the window's backing store
// offscreen, the X server's copy under a real display), read back as TColor32 with alpha 255.
// Never a fresh paint: grab() and render() run the widgets' paint code again, and so show
// what the program believes rather than what reached the screen.

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <cstring>
#include <functional>

#include "raster/bitmap32.h"

// The part of the widget's area that lies inside its window, as the screen shows it now.
inline QImage Shown(const QWidget* widget) {
    const QWidget* window = widget->window();
    const QRect area = QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()) & window->rect();
    const QPixmap pixels = window->screen()->grabWindow(window->winId(), area.x(), area.y(),
                                                        area.width(), area.height());
    return pixels.toImage().convertToFormat(QImage::Format_RGB32);
}

// The same as a bitmap, to compare with the engine's pictures.
inline TBitmap32 OnScreen(const QWidget* widget) {
    const QImage image = Shown(widget);
    TBitmap32 bitmap(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        std::memcpy(bitmap.ScanLine(y), image.constScanLine(y),
                    static_cast<std::size_t>(image.width()) * 4);
    }
    return bitmap;
}

// QRgb and TColor32 share the $AARRGGBB layout.
inline TColor32 ShownPixel(const QImage& image, int x, int y) {
    return image.pixel(x, y);
}

// Where the widgets stacked above widget hide it, in its own pixels.
inline QRegion CoveredAbove(const QWidget* widget) {
    QRegion covered;
    const QObjectList& siblings = widget->parentWidget()->children();
    for (qsizetype i = siblings.indexOf(widget) + 1; i < siblings.size(); ++i) {
        const auto* sibling = qobject_cast<const QWidget*>(siblings[i]);
        if (sibling != nullptr && sibling->isVisible() && !sibling->isWindow()) {
            covered += sibling->geometry().translated(-widget->pos());
        }
    }
    return covered & widget->rect();
}

// Every pixel of image outside skipped equals expected(x, y); names the first that does not.
inline ::testing::AssertionResult ShowsEverywhere(
    const QImage& image, const std::function<TColor32(int x, int y)>& expected,
    const QRegion& skipped = {}) {
    if (image.isNull()) return ::testing::AssertionFailure() << "nothing on the screen";
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (skipped.contains(QPoint(x, y))) continue;
            const TColor32 want = expected(x, y) | 0xFF000000u;
            if (ShownPixel(image, x, y) != want) {
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") shows " << std::hex
                       << ShownPixel(image, x, y) << ", expected " << want;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Wherever no other control lies over it, widget shows expected(x, y) on the screen.
inline ::testing::AssertionResult ShowsWhereUncovered(
    const QWidget* widget, const std::function<TColor32(int x, int y)>& expected) {
    return ShowsEverywhere(Shown(widget), expected, CoveredAbove(widget));
}

// The view as body background mode shows it: the picture 1:1 at the top left, margin around.
inline ::testing::AssertionResult ViewShows(const QWidget* view, const TBitmap32& picture,
                                            TColor32 margin) {
    return ShowsWhereUncovered(view, [&](int x, int y) {
        return x < picture.Width() && y < picture.Height() ? picture.Pixel(x, y) : margin;
    });
}
