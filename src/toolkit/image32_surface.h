#pragma once
// The widget of an image view: paints the composition's buffer and, over it, whatever was
// drawn straight onto the surface; turns mouse input into the view's click and move events.

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "raster/bitmap32.h"
#include "toolkit/image32.h"

inline QRect ToQRect(const TRect& r) {
    return {r.Left, r.Top, r.Width(), r.Height()};
}

class TImage32::Surface : public QWidget {
  public:
    explicit Surface(TImage32& image);
    ~Surface() override;

    // Recomposes the view's changed areas and schedules their painting.
    void Flush();
    // Forgets a held press: a left one's release clicks nothing and moves beyond the view are no
    // longer reported; a middle one's drag ends.
    void CancelPress() {
        pressed_ = leftHeld_ = false;
        dragFrom_.reset();
    }

    // Draws onto the surface picture, which then covers area, and schedules its painting;
    // nothing while the surface is not visible, since such a picture would not survive.
    void Draw(const QRegion& area, const std::function<void(TBitmap32& picture)>& draw);
    // The surface shows the view's own content again.
    void ClearPicture();

    // The live views.
    static std::vector<Surface*>& Views();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    // Draws the surface's pixels over area at their own place: the composition, the surface
    // picture over it where it lies, and the view's colour beyond both.
    void DrawPixels(QPainter& painter, const QRegion& area) const;
    // Paints region at a device pixel ratio other than 1, each device pixel from the surface
    // pixel that the pointer names there.
    void PaintScaled(QPainter& painter, const QRegion& region);
    // The surface pixel drawn at the device pixel under a point of the window.
    QPoint PixelAt(QPointF inWindow) const;
    // The surface pixel drawn at the device pixel under the pointer's hot spot.
    QPoint PixelUnder(const QMouseEvent& event) const;
    // A move with no button held that Qt hands to another widget though it lies on the view.
    void TakeMoveGivenElsewhere(const QMouseEvent& move);
    // Reports a move over the surface pixel.
    void Moved(QPoint pixel, TShiftState shift);
    // The point (surface pixels) lies on the view itself, not beside it or under a control
    // stacked above it.
    bool Shows(QPoint point) const;
    void StartMiddleDrag(const QMouseEvent& event);
    // Reports the drag's new extent, if the middle press is still held and the pixel has changed.
    void MoveMiddleDrag(const QMouseEvent& event, QPoint pixel);

    TImage32& image_;
    TBitmap32 picture_;      // the control's size once drawn on
    QRegion drawn_;          // where the picture covers the composition
    bool pressed_ = false;   // a left press whose release inside clicks
    bool leftHeld_ = false;  // a left press on the view, held: the mouse belongs to the view
    std::optional<QPoint> dragFrom_;  // the pixel a held middle press was made on
    QPoint dragReported_;             // the drag's extent last reported
    QPointF inWindow_{-1e9, -1e9};    // where the window last saw the pointer, exactly
};
