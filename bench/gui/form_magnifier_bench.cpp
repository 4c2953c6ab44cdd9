// One mouse move over the view, through to the magnifier repainted, beside a plain grab of the
// same 50 x 50 area of the view in the same run; and the same move with the paints it leaves
// to the event loop (the readout's new text), so that the whole cost of a move is on record.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "app/form1.h"
#include "toolkit/application.h"

namespace {

TForm1& ShownForm() {
    static TForm1* form = [] {
        Application->Initialize();
        Application->CreateForm(Form1);
        Form1->Widget()->show();
        // Under a real display nothing is painted before the window is exposed.
        static_cast<void>(QTest::qWaitForWindowExposed(Form1->Widget()));
        Application->ProcessMessages();
        return Form1;
    }();
    return *form;
}

// Alternates between two points so that each move is a real change.
void MoveOverView(QWidget* view, int step) {
    const QPointF at(100 + (step & 1), 100);
    QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &move);
}

void MouseMoveToMagnifier(benchmark::State& state) {
    QWidget* view = ShownForm().Image->Widget();
    int step = 0;
    for (auto _ : state) MoveOverView(view, step++);
}
BENCHMARK(MouseMoveToMagnifier);

void MouseMoveWithPendingPaints(benchmark::State& state) {
    QWidget* view = ShownForm().Image->Widget();
    int step = 0;
    for (auto _ : state) {
        MoveOverView(view, step++);
        // What the move posted (the readout's repaint among it), run as the event loop would.
        QCoreApplication::sendPostedEvents();
    }
}
BENCHMARK(MouseMoveWithPendingPaints);

void GrabFiftySquare(benchmark::State& state) {
    QWidget* view = ShownForm().Image->Widget();
    for (auto _ : state) benchmark::DoNotOptimize(view->grab(QRect(75, 75, 50, 50)));
}
BENCHMARK(GrabFiftySquare);

}  // namespace
