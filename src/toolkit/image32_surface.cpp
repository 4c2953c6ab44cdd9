#include "toolkit/image32_surface.h"

#include <QAbstractEventDispatcher>
#include <QBackingStore>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>
#include <vector>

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
    ShowPicture(shown);
}

// A drawing on a control's on-screen surface goes straight to the window's surface. A repaint
// through Qt would do the same, but first paint every other pending change of the window (the
// readout's new text, on every refresh of a magnifier).
void TImage32::Surface::ShowPicture(const QRegion& area) {
    QBackingStore* store = backingStore();
    const QWindow* handle = window()->windowHandle();
    const QRegion covered = area & CoveredAbove();
    const QRegion direct = (area & visibleRegion()) - covered;
    if (direct.isEmpty()) {
        update(covered);
        return;
    }
    const QPoint offset = mapTo(window(), QPoint(0, 0));
    const QRegion onWindow = direct.translated(offset);
    // Not yet on the screen, or the window's surface not yet fitted to the window: Qt repaints.
    if (store == nullptr || handle == nullptr || !handle->isExposed() ||
        !QRect(QPoint(0, 0), store->size()).contains(onWindow.boundingRect())) {
        repaint(area);
        return;
    }
    // What lies above must still be drawn over the picture: Qt repaints that part.
    if (!covered.isEmpty()) update(covered);
    store->beginPaint(onWindow);
    {
        QPainter painter(store->paintDevice());
        PaintPicture(painter, direct, offset);
    }
    store->endPaint();
    store->flush(onWindow);
}

void TImage32::Surface::PaintPicture(QPainter& painter, const QRegion& area, QPoint offset) const {
    const QImage picture = ImageOver(picture_);
    for (const QRect& r : area) painter.drawImage(r.topLeft() + offset, picture, r);
}

QRegion TImage32::Surface::CoveredAbove() {
    QRegion covered;
    const QObjectList& siblings = parentWidget()->children();
    for (qsizetype i = siblings.indexOf(this) + 1; i < siblings.size(); ++i) {
        const auto* sibling = qobject_cast<const QWidget*>(siblings[i]);
        if (sibling != nullptr && sibling->isVisible() && !sibling->isWindow() &&
            sibling->geometry().intersects(geometry())) {
            covered += sibling->geometry().translated(-pos());
        }
    }
    return covered & rect();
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
    PaintPicture(painter, event->region() & drawn_, QPoint(0, 0));
}

void TImage32::Surface::showEvent(QShowEvent* event) {
    drawn_ = QRegion();
    QWidget::showEvent(event);
}

void TImage32::Surface::hideEvent(QHideEvent* event) {
    drawn_ = QRegion();
    QWidget::hideEvent(event);
}

bool TImage32::Surface::Shows(QPoint point) const {
    return rect().contains(point) && window()->childAt(mapTo(window(), point)) == this;
}

void TImage32::Surface::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressed_ = leftHeld_ = true;
}

void TImage32::Surface::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click: its release is not a second click.
    if (event->button() == Qt::LeftButton) {
        pressed_ = false;
        leftHeld_ = true;
    }
}

void TImage32::Surface::mouseReleaseEvent(QMouseEvent* event) {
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
    const int x = static_cast<int>(std::floor(event->position().x()));
    const int y = static_cast<int>(std::floor(event->position().y()));
    // Qt hands the mouse to the view while any button pressed on it is held; only the left
    // button keeps the moves beyond the view's own area.
    if (!leftHeld_ && !Shows({x, y})) return;
    const TShiftState shift = ShiftOf(*event);
    image_.Raise([this, shift, x, y] {
        if (image_.OnMouseMove) image_.OnMouseMove(&image_, shift, x, y, image_.LayerAt(x, y));
    });
}
