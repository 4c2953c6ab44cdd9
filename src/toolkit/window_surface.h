#pragma once
// What a window was last given to show: its backing store, read back in the window's own
// pixels. Reading paints nothing, so it can take nothing that is pending away from the screen.

#include <QPoint>
#include <QRect>

#include "raster/bitmap32.h"

class QWidget;

// Copies what the window holds over area (window pixels) into target, area's top-left pixel
// going to to; where area leaves the window, or the window has nothing on the screen yet,
// target keeps its pixels. The copied pixels have alpha 255.
void ReadWindowSurface(QWidget& window, const QRect& area, TBitmap32& target, QPoint to);
