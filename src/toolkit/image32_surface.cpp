#include "toolkit/image32_surface.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/device_grid.h"
#include "toolkit/dispatch.h"
#include "toolkit/view_registry.h"

namespace {

// The bitmap's pixels over area with alpha 255. Qt takes 32-bit RGB pixels as they are, alpha
// byte included, and a window with an alpha channel (any window under Wayland) would let the
// desktop show through where a composition left its alpha below 255.
QImage OpaquePixels(const TBitmap32& bitmap, const QRect& area) {
    QImage pixels(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        const TColor32* from = bitmap.ScanLine(area.top() + y) + area.left();
        auto* to = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < area.width(); ++x) to[x] = from[x] | 0xFF000000u;
    }
    return pixels;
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

// The device pixels in devicePixels of a picture whose pixels from sourceOrigin on are in
// source, each taken from the picture's pixel that the grids name for it.
QImage OnDevice(const QImage& source, QPoint sourceOrigin, const QRect& devicePixels,
                const DeviceGrid& across, const DeviceGrid& down) {
    QImage result(devicePixels.size(), QImage::Format_RGB32);
    std::vector<int> columns;
    columns.reserve(static_cast<std::size_t>(devicePixels.width()));
    for (int x = devicePixels.left(); x <= devicePixels.right(); ++x) {
        columns.push_back(across.PixelAt(x) - sourceOrigin.x());
    }
    for (int y = 0; y < devicePixels.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(
            source.constScanLine(down.PixelAt(devicePixels.top() + y) - sourceOrigin.y()));
        auto* to = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (const int column : columns) *to++ = from[column];
    }
    return result;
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
    const QTransform device = painter.deviceTransform();
    if (device.type() == QTransform::TxScale && device.m11() == device.m22()) {
        PaintScaled(painter, event->region());
    } else {
        DrawPixels(painter, event->region());
    }
}

void TImage32::Surface::DrawPixels(QPainter& painter, const QRegion& area) const {
    const TBitmap32& buffer = image_.composition_.Buffer();
    const QRect bufferRect(0, 0, buffer.Width(), buffer.Height());
    for (const QRect& r : area - bufferRect - drawn_) {
        painter.fillRect(r, QColor::fromRgb(Color32(image_.color_)));
    }
    // The surface picture hides the composition wherever it lies.
    for (const QRect& r : area.subtracted(drawn_).intersected(bufferRect)) {
        painter.drawImage(r.topLeft(), OpaquePixels(buffer, r));
    }
    for (const QRect& r : area.intersected(drawn_)) {
        painter.drawImage(r.topLeft(), OpaquePixels(picture_, r));
    }
}

void TImage32::Surface::PaintScaled(QPainter& painter, const QRegion& region) {
    const QTransform device = painter.deviceTransform();
    const qreal ratio = device.m11();
    const DeviceGrid across(ratio, qRound(device.dx() / device.m11()));
    const DeviceGrid down(ratio, qRound(device.dy() / device.m22()));
    // From here on the painter's units are the device's pixels.
    painter.setWorldTransform(device.inverted());
    for (const QRect& r : region) {
        // A device pixel more on each side, so that none that Qt's own rounding gives the area
        // goes unpainted; its clip keeps only the area's.
        const QRect pixels(QPoint(across.Edge(r.left()) - 1, down.Edge(r.top()) - 1),
                           QPoint(across.Edge(r.right() + 1), down.Edge(r.bottom() + 1)));
        const QRect source(QPoint(across.PixelAt(pixels.left()), down.PixelAt(pixels.top())),
                           QPoint(across.PixelAt(pixels.right()), down.PixelAt(pixels.bottom())));
        QImage shown(source.size(), QImage::Format_RGB32);
        {
            QPainter onShown(&shown);
            onShown.translate(-source.topLeft());
            DrawPixels(onShown, source);
        }
        painter.drawImage(pixels.topLeft(),
                          OnDevice(shown, source.topLeft(), pixels, across, down));
    }
}

void TImage32::Surface::showEvent(QShowEvent* event) {
    drawn_ = QRegion();
    // Installed once however often the view is shown.
    if (QWindow* handle = window()->windowHandle()) handle->installEventFilter(this);
    QWidget::showEvent(event);
}

void TImage32::Surface::hideEvent(QHideEvent* event) {
    drawn_ = QRegion();
    QWidget::hideEvent(event);
}

QPoint TImage32::Surface::PixelAt(QPointF inWindow) const {
    // The window's exact ratio turns the position into the device pixel; Qt paints by the
    // widget's ratio, which is rounded to 1/65536, and so do the pixels' edges.
    const QWindow* handle = window()->windowHandle();
    const qreal ratio = devicePixelRatioF();
    const qreal windowRatio = handle != nullptr ? handle->devicePixelRatio() : ratio;
    const QPoint offset = mapTo(window(), QPoint(0, 0));
    return {DeviceGrid(ratio, offset.x()).PixelAt(DeviceAt(inWindow.x(), windowRatio)),
            DeviceGrid(ratio, offset.y()).PixelAt(DeviceAt(inWindow.y(), windowRatio))};
}

QPoint TImage32::Surface::PixelUnder(const QMouseEvent& event) const {
    // The event's position is the window's exact one rounded to whole pixels, which at a device
    // pixel ratio above 1 is half the time the next pixel. Where the window last saw the
    // pointer within rounding of it, that is the same event's exact position.
    const QPointF rounded = event.position() + QPointF(mapTo(window(), QPoint(0, 0)));
    const QPointF offRounding = inWindow_ - rounded;
    const bool same = std::abs(offRounding.x()) <= 0.5 && std::abs(offRounding.y()) <= 0.5;
    return PixelAt(same ? inWindow_ : rounded);
}

bool TImage32::Surface::Shows(QPoint point) const {
    return rect().contains(point) && window()->childAt(mapTo(window(), point)) == this;
}

bool TImage32::Surface::eventFilter(QObject*, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress &&
        type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick) {
        return false;
    }
    // The window's own event, before Qt rounds its position for the widget under it.
    const auto& mouse = *static_cast<QMouseEvent*>(event);
    inWindow_ = mouse.position();
    if (type == QEvent::MouseMove) TakeMoveGivenElsewhere(mouse);
    return false;
}

void TImage32::Surface::TakeMoveGivenElsewhere(const QMouseEvent& move) {
    // Qt hands a move to the widget under the position rounded to whole window pixels: at a
    // device pixel ratio above 1 the device pixels along the view's right and bottom edges go
    // to the widget beyond. A move with no button held that Qt gives elsewhere, over a device
    // pixel that shows the view, is the view's too. Qt's own routing still runs.
    if (!isVisible() || move.buttons() != Qt::NoButton) return;
    if (QApplication::activePopupWidget() != nullptr) return;
    const QWindow* modal = QGuiApplication::modalWindow();
    if (modal != nullptr && modal != window()->windowHandle()) return;
    if (window()->childAt(move.position().toPoint()) == this) return;
    const QPoint pixel = PixelAt(move.position());
    if (Shows(pixel)) Moved(pixel, ShiftOf(move));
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
    if (!rect().contains(PixelUnder(*event))) return;
    image_.Raise([this] {
        if (image_.OnClick) image_.OnClick(&image_);
    });
}

void TImage32::Surface::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pixel = PixelUnder(*event);
    MoveMiddleDrag(*event, pixel);
    // Qt hands the mouse to the view while any button pressed on it is held; only the left
    // button keeps the moves beyond the view's own area.
    if (!leftHeld_ && !Shows(pixel)) return;
    Moved(pixel, ShiftOf(*event));
}

void TImage32::Surface::Moved(QPoint pixel, TShiftState shift) {
    image_.Raise([this, shift, x = pixel.x(), y = pixel.y()] {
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
