#pragma once
// The widget of an image view: paints the composition's buffer and, over it, whatever was
// drawn straight onto the surface; turns mouse input into the view's click and move events.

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
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    // The view pixel under the pointer.
    QPoint PixelUnder(const QMouseEvent& event) const;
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
};
