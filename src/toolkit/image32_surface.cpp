#include "toolkit/image32_surface.h"

#include <QAbstractEventDispatcher>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/dispatch.h"
#include "toolkit/view_registry.h"

namespace {

QImage ImageOver(const TBitmap32& bitmap) {
    return {reinterpret_cast<const uchar*>(bitmap.Bits()), bitmap.Width(), bitmap.Height(),
            bitmap.Width() * 4, QImage::Format_RGB32};
}

TShiftState ShiftOf(const QMouseEvent& event) {
    TShiftState shift = 0;
    const auto add = [&shift](bool on, TShiftStateFlag flag) {
        if (on) shift |= static_cast<int>(flag);
    };
    add(event.modifiers() & Qt::ShiftModifier, TShiftStateFlag::ssShift);
    add(event.modifiers() & Qt::AltModifier, TShiftStateFlag::ssAlt);
    add(event.modifiers() & Qt::ControlModifier, TShiftStateFlag::ssCtrl);
    add(event.buttons() & Qt::LeftButton, TShiftStateFlag::ssLeft);
    add(event.buttons() & Qt::RightButton, TShiftStateFlag::ssRight);
    add(event.buttons() & Qt::MiddleButton, TShiftStateFlag::ssMiddle);
    return shift;
}

// Changes made anywhere reach the screen when the event loop next waits.
void WatchEventLoop() {
    static QPointer<QAbstractEventDispatcher> watched;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (dispatcher == nullptr || dispatcher == watched) return;
    watched = dispatcher;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, FlushViews);
}

}  // namespace

void FlushViews() {
    for (TImage32::Surface* view : TImage32::Surface::Views()) view->Flush();
}

void CancelViewPresses() {
    for (TImage32::Surface* view : TImage32::Surface::Views()) view->CancelPress();
}

std::vector<TImage32::Surface*>& TImage32::Surface::Views() {
    static std::vector<Surface*> views;
    return views;
}

TImage32::Surface::Surface(TImage32& image) : image_(image) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    Views().push_back(this);
    WatchEventLoop();
}

TImage32::Surface::~Surface() {
    std::erase(Views(), this);
}

void TImage32::Surface::Flush() {
    if (!image_.composition_.HasChanges()) return;
    for (const TRect& area : image_.composition_.Update()) update(ToQRect(area));
}

void TImage32::Surface::Draw(const QRegion& area,
                             const std::function<void(TBitmap32& picture)>& draw) {
    if (!isVisible()) return;
    if (picture_.Width() != width() || picture_.Height() != height()) {
        picture_.SetSize(width(), height());
        drawn_ = QRegion();
    }
    draw(picture_);
    const QRegion shown = area & rect();
    drawn_ += shown;
    update(shown);
}

void TImage32::Surface::ClearPicture() {
    if (drawn_.isEmpty()) return;
    update(drawn_);
    drawn_ = QRegion();
}

void TImage32::Surface::paintEvent(QPaintEvent* event) {
    // The paint may be drawing into another image (a read of the window, a grab) rather than
    // onto the screen: whatever it recomposes is scheduled for the screen as well.
    Flush();

    QPainter painter(this);
    const TBitmap32& buffer = image_.composition_.Buffer();
    const QRect bufferRect(0, 0, buffer.Width(), buffer.Height());
    if (!bufferRect.contains(rect())) {
        painter.fillRect(rect(), QColor::fromRgb(Color32(image_.color_)));
    }
    // The surface picture hides the composition wherever it lies.
    const QImage shown = ImageOver(buffer);
    for (const QRect& r : (event->region() - drawn_) & bufferRect) {
        painter.drawImage(r.topLeft(), shown, r);
    }
    const QImage picture = ImageOver(picture_);
    for (const QRect& r : event->region() & drawn_) painter.drawImage(r.topLeft(), picture, r);
}

void TImage32::Surface::showEvent(QShowEvent* event) {
    drawn_ = QRegion();
    QWidget::showEvent(event);
}

void TImage32::Surface::hideEvent(QHideEvent* event) {
    drawn_ = QRegion();
    QWidget::hideEvent(event);
}

QPoint TImage32::Surface::PixelUnder(const QMouseEvent& event) const {
    return {static_cast<int>(std::floor(event.position().x())),
            static_cast<int>(std::floor(event.position().y()))};
}

bool TImage32::Surface::Shows(QPoint point) const {
    return rect().contains(point) && window()->childAt(mapTo(window(), point)) == this;
}

void TImage32::Surface::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressed_ = leftHeld_ = true;
    if (event->button() == Qt::MiddleButton) StartMiddleDrag(*event);
}

void TImage32::Surface::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click: its release is not a second click.
    if (event->button() == Qt::LeftButton) {
        pressed_ = false;
        leftHeld_ = true;
    }
    // A second drag right after the first is a drag all the same.
    if (event->button() == Qt::MiddleButton) StartMiddleDrag(*event);
}

void TImage32::Surface::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) dragFrom_.reset();
    if (event->button() != Qt::LeftButton) return;
    leftHeld_ = false;
    if (!pressed_) return;
    pressed_ = false;
    if (!rect().contains(event->position().toPoint())) return;
    image_.Raise([this] {
        if (image_.OnClick) image_.OnClick(&image_);
    });
}

void TImage32::Surface::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pixel = PixelUnder(*event);
    MoveMiddleDrag(*event, pixel);
    const int x = pixel.x();
    const int y = pixel.y();
    // Qt hands the mouse to the view while any button pressed on it is held; only the left
    // button keeps the moves beyond the view's own area.
    if (!leftHeld_ && !Shows({x, y})) return;
    const TShiftState shift = ShiftOf(*event);
    image_.Raise([this, shift, x, y] {
        if (image_.OnMouseMove) image_.OnMouseMove(&image_, shift, x, y, image_.LayerAt(x, y));
    });
}

void TImage32::Surface::StartMiddleDrag(const QMouseEvent& event) {
    dragFrom_.reset();
    if (HandlerRunning()) return;
    dragFrom_ = PixelUnder(event);
    dragReported_ = {};
    image_.Raise([this] {
        if (image_.OnMiddleDragStart) image_.OnMiddleDragStart(&image_);
    });
}

void TImage32::Surface::MoveMiddleDrag(const QMouseEvent& event, QPoint pixel) {
    if (!dragFrom_) return;
    // A release that never reached the view (a window that took the mouse meanwhile) ends it.
    if (!(event.buttons() & Qt::MiddleButton)) {
        dragFrom_.reset();
        return;
    }
    const QPoint extent = pixel - *dragFrom_;
    if (extent == dragReported_ || HandlerRunning()) return;
    dragReported_ = extent;
    image_.Raise([this, extent] {
        if (image_.OnMiddleDrag) image_.OnMiddleDrag(&image_, extent.x(), extent.y());
    });
}
