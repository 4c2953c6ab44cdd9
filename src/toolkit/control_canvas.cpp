#include <QImage>
#include <QWidget>

#include "raster/frame.h"
#include "raster/stretch.h"
#include "toolkit/image32.h"
#include "toolkit/image32_surface.h"

TBitmap32 TControlCanvas::ReadPixels(const TRect& area) const {
    TBitmap32 result;
    ReadPixels(area, result);
    return result;
}

void TControlCanvas::ReadPixels(const TRect& area, TBitmap32& result) const {
    result.SetSizeForOverwrite(area.Width(), area.Height());
    if (result.Empty()) return;
    const TBitmap32& shown = control_.Displayed();
    const TRect inside = Intersection(area, shown.BoundsRect());
    if (inside == area) {
        CopyOpaque(shown, area, result, 0, 0);
        return;
    }
    // Around the control: what the form shows there, its colour beyond its client area.
    const QWidget* surface = control_.Widget();
    QWidget* window = surface->window();
    result.Clear(window->palette().color(QPalette::Window).rgb());
    const QPoint origin = surface->mapTo(window, QPoint(area.Left, area.Top));
    const QRect visible = QRect(origin, QSize(area.Width(), area.Height())) & window->rect();
    if (!visible.isEmpty()) {
        QImage target(reinterpret_cast<uchar*>(result.Bits()), result.Width(), result.Height(),
                      result.Width() * 4, QImage::Format_RGB32);
        window->render(&target, visible.topLeft() - origin, QRegion(visible),
                       QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    CopyOpaque(shown, inside, result, inside.Left - area.Left, inside.Top - area.Top);
    ForceOpaque(result, result.BoundsRect());
}

void TControlCanvas::CopyRect(const TRect& destinationRect, const TControlCanvas& source,
                              const TRect& sourceRect) {
    source.ReadPixels(sourceRect, copied_);
    control_.surface_->Draw(ToQRect(destinationRect), [&](TBitmap32& picture) {
        StretchNearest(copied_, copied_.BoundsRect(), picture, destinationRect);
    });
}

void TControlCanvas::FrameRect(const TRect& rect) {
    const TColor32 color = Color32(brushColor_);
    const QRect whole = ToQRect(rect);
    const QRegion edges = QRegion(whole) - QRegion(whole.adjusted(1, 1, -1, -1));
    control_.surface_->Draw(edges, [&](TBitmap32& picture) { ::FrameRect(picture, rect, color); });
}
