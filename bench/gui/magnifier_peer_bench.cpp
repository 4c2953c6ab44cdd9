// The magnifier as a Qt developer would write it, measured beside the program's own mouse move
// (MouseMoveWithPendingPaints): grab the 50 x 50 square of the view, draw it enlarged into a
// label's pixmap with its frame, set the readout's text, and let Qt repaint what changed.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QWidget>

namespace {

// The view: a picture painted 1:1, reporting every mouse move.
class PeerView : public QWidget {
  public:
    PeerView(QWidget* parent, std::function<void(QPoint)> moved)
        : QWidget(parent), picture_(452, 294, QImage::Format_RGB32), moved_(std::move(moved)) {
        picture_.fill(Qt::black);
        QPainter(&picture_).fillRect(0, 0, 260, 237, QColor(0x40, 0x60, 0x80));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        for (const QRect& r : event->region()) painter.drawImage(r.topLeft(), picture_, r);
    }
    void mouseMoveEvent(QMouseEvent* event) override { moved_(event->position().toPoint()); }

  private:
    QImage picture_;
    std::function<void(QPoint)> moved_;
};

struct PeerWindow {
    QWidget window;
    PeerView* view;
    QLabel* magnifier;
    QLabel* readout;

    PeerWindow() {
        window.setFixedSize(471, 423);
        view = new PeerView(&window, [this](QPoint at) { Magnify(at); });
        view->setGeometry(8, 8, 452, 294);
        magnifier = new QLabel(&window);
        magnifier->setGeometry(358, 200, 100, 100);
        readout = new QLabel(QStringLiteral("Zoom 4x (0, 0)"), &window);
        readout->move(365, 308);
        window.show();
        static_cast<void>(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
    }

    void Magnify(QPoint at) {
        constexpr int half = 25;
        const QPixmap square = view->grab(QRect(at.x() - half, at.y() - half, 2 * half, 2 * half));
        QPixmap enlarged(100, 100);
        {
            QPainter painter(&enlarged);
            painter.drawPixmap(enlarged.rect(), square);  // no smoothing: pixel replication
            painter.setPen(Qt::gray);
            painter.drawRect(0, 0, 99, 99);
        }
        magnifier->setPixmap(enlarged);
        readout->setText(QStringLiteral("Zoom 4x (%1, %2)").arg(at.x()).arg(at.y()));
    }
};

// Left to the system at exit: widgets cannot outlive the QApplication in main.
PeerWindow& ShownPeer() {
    static auto* peer = new PeerWindow;
    return *peer;
}

void PeerMouseMoveWithPendingPaints(benchmark::State& state) {
    QWidget* view = ShownPeer().view;
    int step = 0;
    for (auto _ : state) {
        const QPointF at(100 + (step++ & 1), 100);
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        QCoreApplication::sendPostedEvents();
    }
}
BENCHMARK(PeerMouseMoveWithPendingPaints);

}  // namespace
