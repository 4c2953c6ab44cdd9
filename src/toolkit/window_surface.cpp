#include "toolkit/window_surface.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>
#include <QWindow>
#include <cmath>

void ReadWindowSurface(QWidget& window, const QRect& area, TBitmap32& target, QPoint to) {
    QBackingStore* store = window.backingStore();
    const QWindow* handle = window.windowHandle();
    if (store == nullptr || handle == nullptr || !handle->isExposed()) return;
    const QRect inside = area & window.rect() & QRect(QPoint(0, 0), store->size());
    if (inside.isEmpty()) return;
    // The store's image is valid between these two calls; painting nothing leaves it as it is.
    store->beginPaint(QRegion());
    const QPaintDevice* device = store->paintDevice();
    if (device->devType() == QInternal::Image) {
        const auto& surface = *static_cast<const QImage*>(device);
        // Under a scale factor the store holds device pixels: each window pixel is read from
        // the top-left device pixel of its block.
        const qreal ratio = surface.devicePixelRatio();
        const auto toDevice = [ratio](int logical) {
            return static_cast<int>(std::floor(logical * ratio));
        };
        const QRect deviceRect(
            QPoint(toDevice(inside.left()), toDevice(inside.top())),
            QPoint(toDevice(inside.right() + 1) - 1, toDevice(inside.bottom() + 1) - 1));
        const QImage piece = surface.copy(deviceRect).convertToFormat(QImage::Format_RGB32);
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            const auto* source = reinterpret_cast<const TColor32*>(
                piece.constScanLine(toDevice(y) - deviceRect.top()));
            TColor32* row = target.ScanLine(to.y() + y - area.top()) + to.x() - area.left();
            for (int x = inside.left(); x <= inside.right(); ++x) {
                row[x] = source[toDevice(x) - deviceRect.left()] | 0xFF000000u;
            }
        }
    }
    store->endPaint();
}
