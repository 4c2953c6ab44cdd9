// One mouse move over the view, through to the magnifier repainted, beside a plain grab of the
// same 50 x 50 area of the view in the same run.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include "app/form1.h"
#include "toolkit/application.h"

namespace {

TForm1& ShownForm() {
    static TForm1* form = [] {
        Application->Initialize();
        Application->CreateForm(Form1);
        Form1->Widget()->show();
        Application->ProcessMessages();
        return Form1;
    }();
    return *form;
}

void MouseMoveToMagnifier(benchmark::State& state) {
    QWidget* view = ShownForm().Image->Widget();
    int step = 0;
    for (auto _ : state) {
        // Alternate between two points so that each move is a real change.
        const QPointF at(100 + (step++ & 1), 100);
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view, &move);
    }
}
BENCHMARK(MouseMoveToMagnifier);

void GrabFiftySquare(benchmark::State& state) {
    QWidget* view = ShownForm().Image->Widget();
    for (auto _ : state) benchmark::DoNotOptimize(view->grab(QRect(75, 75, 50, 50)));
}
BENCHMARK(GrabFiftySquare);

}  // namespace
