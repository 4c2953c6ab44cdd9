#pragma once
// The screen at its own resolution: a window's device pixels as its backing store holds them
// (the screen itself offscreen), and pointer moves that land anywhere inside a device pixel, as
// a window system reports them, with their fractions.

#include <QBackingStore>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <QWindow>

// The window's device pixels; painting nothing, the read takes nothing from the screen.
inline QImage DevicePixels(QWidget* window) {
    QBackingStore* store = window->backingStore();
    store->beginPaint(QRegion());
    const QImage pixels = static_cast<const QImage*>(store->paintDevice())->copy();
    store->endPaint();
    return pixels.convertToFormat(QImage::Format_RGB32);
}

// A pointer move to a point of the window in its logical pixels, fraction and all: Qt's own
// test input rounds it to whole pixels.
inline void MovePointer(QWindow* window, QPointF to) {
    static int time = 0;
    qt_handleMouseEvent(window, to, window->mapToGlobal(to), Qt::NoButton, Qt::NoButton,
                        QEvent::MouseMove, Qt::NoModifier, ++time);
}
