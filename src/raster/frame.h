#pragma once
// Drawing a control's surface picture: rectangle frames and opaque copies.

#include "raster/bitmap32.h"

// A one-pixel frame in color just inside rect (right and bottom exclusive), clipped to the
// bitmap. Writes the pixels directly; notifies nothing.
void FrameRect(TBitmap32& bitmap, const TRect& rect, TColor32 color);

// Copies sourceRect of source to destination with its top-left at (left, top), every pixel
// made opaque. Both rectangles are clipped to their bitmaps; notifies nothing.
void CopyOpaque(const TBitmap32& source, const TRect& sourceRect, TBitmap32& destination, int left,
                int top);
