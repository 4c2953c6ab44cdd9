#pragma once
// Showing bitmaps through Qt.

#include <QImage>

#include "raster/bitmap32.h"

// A copy of the bitmap's pixels as a non-premultiplied ARGB32 image of the same size.
QImage ToQImage(const TBitmap32& bitmap);
