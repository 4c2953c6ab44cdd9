#pragma once
// What the window shows, read back as TColor32 pixels with alpha 255.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <functional>
#include <string>

#include "raster/bitmap32.h"

inline QImage Shown(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// QRgb and TColor32 share the $AARRGGBB layout.
inline TColor32 ShownPixel(const QImage& image, int x, int y) {
    return image.pixel(x, y);
}

// Every pixel of image equals expected(x, y); names the first that does not.
inline ::testing::AssertionResult ShowsEverywhere(
    const QImage& image, const std::function<TColor32(int x, int y)>& expected) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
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

// The view as body background mode shows it: the picture 1:1 at the top left, margin around.
inline ::testing::AssertionResult ViewShows(QWidget* view, const TBitmap32& picture,
                                            TColor32 margin) {
    return ShowsEverywhere(Shown(view), [&](int x, int y) {
        return x < picture.Width() && y < picture.Height() ? picture.Pixel(x, y) : margin;
    });
}
