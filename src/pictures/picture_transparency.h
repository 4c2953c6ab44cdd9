#pragma once
// The white-and-red test: how a picture without an alpha channel of its own gets one.

#include <QPainter>
#include <QSize>
#include <functional>

#include "raster/bitmap32.h"

using PictureDrawing = std::function<void(QPainter& painter)>;

// Draws the picture of the given size once onto opaque white and once onto opaque red. A pixel
// whose red, green and blue agree in both drawings takes them with alpha 255; every other pixel
// takes the white drawing's with alpha 0. Sizes beyond the bitmap limits, and memory that
// cannot be had, throw EOutOfResources.
void TransparencyByWhiteAndRed(QSize size, const PictureDrawing& draw, TBitmap32& into);
