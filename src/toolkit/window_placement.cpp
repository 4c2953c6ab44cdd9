#include "toolkit/window_placement.h"

#include <xcb/xcb.h>

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The window's size with its frame as far as the window system has told it, asked of the
// window itself: the widget keeps the frame it last heard of until the window next moves.
// While the window manager is still reparenting, the frame can report its margins alone: a
// frame smaller than the client area is not believed.
QSize FrameSize(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    const QSize frame =
        handle != nullptr ? handle->frameGeometry().size() : window.frameGeometry().size();
    if (frame.width() < window.width() || frame.height() < window.height()) return window.size();
    return frame;
}

// Centred on the primary screen's work area, never left of or above the virtual desktop. The
// frame's place is given as such, so that the window manager, not a frame size remembered
// from before, puts the client area inside it.
void Centre(QWidget& window, QSize frame) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect work = screen->availableGeometry();
    const QRect desktop = screen->virtualGeometry();
    const QPoint place(std::max((work.width() - frame.width()) / 2, desktop.left()),
                       std::max((work.height() - frame.height()) / 2, desktop.top()));
    if (QWindow* handle = window.windowHandle()) {
        handle->setFramePosition(place);
    } else {
        window.move(place);
    }
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Watches the X events by which a window manager frames the window: it takes the window into
// its frame (ReparentNotify) and announces the frame's extents (the _NET_FRAME_EXTENTS
// property). After each, once Qt has taken it in, the window is centred again if its frame's
// size has changed. The first press of a key or a mouse button in the window ends the watch:
// from then on the window's place is the user's.
class FrameWatch : public QObject, public QAbstractNativeEventFilter {
  public:
    FrameWatch(QWidget& window, xcb_connection_t* connection, QSize centredFor)
        : QObject(&window),
          window_(window),
          id_(static_cast<xcb_window_t>(window.winId())),
          extents_(Atom(connection, "_NET_FRAME_EXTENTS")),
          centredFor_(centredFor) {
        QAbstractEventDispatcher::instance()->installNativeEventFilter(this);
        qApp->installEventFilter(this);
    }
    ~FrameWatch() override {
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
            dispatcher->removeNativeEventFilter(this);
        }
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        bool framing = false;
        switch (event->response_type & 0x7F) {
            case XCB_REPARENT_NOTIFY:
                framing =
                    reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window == id_;
                break;
            case XCB_PROPERTY_NOTIFY: {
                const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                framing = change->window == id_ && change->atom == extents_;
                break;
            }
            default:
                break;
        }
        if (framing) QMetaObject::invokeMethod(this, &FrameWatch::Recentre, Qt::QueuedConnection);
        return false;
    }

    bool eventFilter(QObject* receiver, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::KeyPress) return false;
        const auto* widget = qobject_cast<const QWidget*>(receiver);
        if (widget != nullptr && widget->window() == &window_) deleteLater();
        return false;
    }

  private:
    void Recentre() {
        const QSize frame = FrameSize(window_);
        if (frame == centredFor_) return;
        centredFor_ = frame;
        Centre(window_, frame);
    }

    QWidget& window_;
    xcb_window_t id_;
    xcb_atom_t extents_;
    QSize centredFor_;  // the frame the window was last centred for
};

}  // namespace

void CentreWhenShown(QWidget& window) {
    const QSize frame = FrameSize(window);
    Centre(window, frame);
    // Other platforms than X may offer the interface without a connection (offscreen, for one).
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 != nullptr && x11->connection() != nullptr) {
        new FrameWatch(window, x11->connection(), frame);
    }
}
