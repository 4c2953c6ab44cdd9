/*
 * Draws frames and opaque copies straight into a bitmap's rows. Both clip with Intersection before
 * writing, so every write stays inside the bitmap.
 */
#include "raster/frame.h"

#include <algorithm>

namespace {

// Or-ed into each copied pixel, it sets the alpha byte to full and leaves the colour bytes as they
// are.
constexpr TColor32 OpaqueAlpha = 0xFF000000;

void FillArea(TBitmap32& bitmap, const TRect& area, TColor32 color) {
    const TRect clipped = Intersection(area, bitmap.BoundsRect());
    for (int y = clipped.Top; y < clipped.Bottom; ++y) {
        TColor32* row = bitmap.ScanLine(y);
        std::fill(row + clipped.Left, row + clipped.Right, color);
    }
}

}  // namespace

void FrameRect(TBitmap32& bitmap, const TRect& rect, TColor32 color) {
    if (rect.IsEmpty()) return;
    // The top and bottom rows span the full width, and the side columns overlap them at the
    // corners. A rect one pixel high has its single row written by both.
    FillArea(bitmap, {rect.Left, rect.Top, rect.Right, rect.Top + 1}, color);
    FillArea(bitmap, {rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom}, color);
    FillArea(bitmap, {rect.Left, rect.Top, rect.Left + 1, rect.Bottom}, color);
    FillArea(bitmap, {rect.Right - 1, rect.Top, rect.Right, rect.Bottom}, color);
}

void CopyOpaque(const TBitmap32& source, const TRect& sourceRect, TBitmap32& destination, int left,
                int top) {
    TRect from = Intersection(sourceRect, source.BoundsRect());
    if (from.IsEmpty()) return;
    // Where clipping trimmed the source's left or top, the placement moves by the same amount:
    // sourceRect (-3,0,10,10) clipped to (0,0,10,10) with left 5 puts its first pixel at x 8.
    const TRect placed{left + from.Left - sourceRect.Left, top + from.Top - sourceRect.Top,
                       left + from.Right - sourceRect.Left, top + from.Bottom - sourceRect.Top};
    const TRect to = Intersection(placed, destination.BoundsRect());
    if (to.IsEmpty()) return;
    // Clipping the destination trims the source start in step; to is never larger than placed,
    // which has from's size.
    from.Left += to.Left - placed.Left;
    from.Top += to.Top - placed.Top;
    for (int y = 0; y < to.Height(); ++y) {
        const TColor32* in = source.ScanLine(from.Top + y) + from.Left;
        TColor32* out = destination.ScanLine(to.Top + y) + to.Left;
        for (int x = 0; x < to.Width(); ++x) out[x] = in[x] | OpaqueAlpha;
    }
}
