/*
 * Reads and draws the image view's surface for its canvas. A read flushes the view's pending
 * composition, then takes the displayed buffer, and takes the window's own pixels where the area
 * leaves the control. Drawing goes through Surface::Draw onto the surface picture. CopyRect reads
 * the source into copied_ and stretches it, and FrameRect repaints only the frame's edge pixels.
 */
#include <QWidget>

#include "raster/frame.h"
#include "raster/stretch.h"
#include "toolkit/image32.h"
#include "toolkit/image32_surface.h"
#include "toolkit/window_surface.h"

TBitmap32 TControlCanvas::ReadPixels(const TRect& area) const {
    TBitmap32 result;
    ReadPixels(area, result);
    return result;
}

void TControlCanvas::ReadPixels(const TRect& area, TBitmap32& result) const {
    result.SetSizeForOverwrite(area.Width(), area.Height());
    // A zero-width or zero-height area returns before any flush or read.
    if (result.Empty()) return;
    // The view's pending changes are composed and scheduled for the screen, so that what the
    // read shows is also shown.
    control_.surface_->Flush();
    const TBitmap32& shown = control_.Displayed();
    const TRect inside = Intersection(area, shown.BoundsRect());
    // Example: area (-2,-2)-(3,3) on a 10×10 view gives inside (0,0)-(3,3). The window's pixels
    // fill result first, then the view's 3×3 pixels land at offset (2,2).
    if (inside != area) {
        // Around the control: what the window shows there, its colour beyond its client area.
        QWidget* surface = control_.Widget();
        QWidget* window = surface->window();
        result.Clear(window->palette().color(QPalette::Window).rgb());
        // The area's corner in the window's coordinates, where the window read starts.
        const QPoint origin = surface->mapTo(window, QPoint(area.Left, area.Top));
        ReadWindowSurface(*window, QRect(origin, QSize(area.Width(), area.Height())), result,
                          QPoint(0, 0));
    }
    CopyOpaque(shown, inside, result, inside.Left - area.Left, inside.Top - area.Top);
}

void TControlCanvas::CopyRect(const TRect& destinationRect, const TControlCanvas& source,
                              const TRect& sourceRect) {
    source.ReadPixels(sourceRect, copied_);
    // Draw calls the lambda before returning, so the captured references are still live.
    control_.surface_->Draw(ToQRect(destinationRect), [&](TBitmap32& picture) {
        StretchNearest(copied_, copied_.BoundsRect(), picture, destinationRect);
    });
}

void TControlCanvas::FrameRect(const TRect& rect) {
    const TColor32 color = Color32(brushColor_);
    const QRect whole = ToQRect(rect);
    // The ring between rect and rect shrunk by one: a 4×3 rect gives 12 − 2 = 10 pixels to update.
    const QRegion edges = QRegion(whole) - QRegion(whole.adjusted(1, 1, -1, -1));
    control_.surface_->Draw(edges, [&](TBitmap32& picture) { ::FrameRect(picture, rect, color); });
}
