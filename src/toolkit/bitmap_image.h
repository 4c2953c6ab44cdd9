#pragma once
// Showing bitmaps through Qt.

#include <QImage>
#include <QSize>

#include "raster/bitmap32.h"

// A copy of the bitmap's pixels as a non-premultiplied ARGB32 image of the same size;
// EOutOfResources where its memory cannot be had.
QImage ToQImage(const TBitmap32& bitmap);

// A copy scaled down to fit bound with its proportions (the same size when it fits already),
// smooth, yet never a full-size copy of a large picture: the nearest pixels are taken to twice
// the fitted size first. EOutOfResources where memory cannot be had.
QImage FittedImage(const TBitmap32& bitmap, QSize bound);
