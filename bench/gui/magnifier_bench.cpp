// One magnifier refresh through the toolkit alone (read 50 x 50 pixels of the view, stretch
// them onto the 100 x 100 surface, frame it, show it on the window), beside a grab of the same
// area; and the entry point of the window benchmarks, which need a QApplication (offscreen
// unless a display is asked for).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <cstdlib>

#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/image32.h"

namespace {

struct Views {
    TForm form;
    TImage32* view;
    TImage32* magnifier;

    Views() {
        form.SetFixedClientSize(471, 423);
        form.SetColor(clBtnFace);
        view = form.Create<TImage32>(452, 294);
        view->SetBounds(8, 8, 452, 294);
        view->Bitmap().SetSize(260, 237);
        view->Bitmap().Clear(0xFF406080);
        magnifier = form.Create<TImage32>(100, 100);
        magnifier->SetBounds(358, 200, 100, 100);
        magnifier->SetColor(clBtnFace);
        form.Widget()->show();
        static_cast<void>(QTest::qWaitForWindowExposed(form.Widget()));
        Application->ProcessMessages();
    }
};

// Left to the system at exit: widgets cannot outlive the QApplication in main.
Views& Shown() {
    static Views* views = new Views;
    return *views;
}

void Refresh(Views& views, int x, int y) {
    views.magnifier->Canvas().CopyRect({0, 0, 100, 100}, views.view->Canvas(),
                                       {x - 25, y - 25, x + 25, y + 25});
    views.magnifier->Canvas().SetBrushColor(clGray);
    views.magnifier->Canvas().FrameRect({0, 0, 100, 100});
}

void ToolkitRefreshInsideView(benchmark::State& state) {
    Views& views = Shown();
    for (auto _ : state) Refresh(views, 100, 100);
}
BENCHMARK(ToolkitRefreshInsideView);

// The square reaches past the view's top-left corner: the window is rendered for that part.
void ToolkitRefreshAtViewCorner(benchmark::State& state) {
    Views& views = Shown();
    for (auto _ : state) Refresh(views, 0, 0);
}
BENCHMARK(ToolkitRefreshAtViewCorner);

void ToolkitGrabFiftySquare(benchmark::State& state) {
    QWidget* view = Shown().view->Widget();
    for (auto _ : state) benchmark::DoNotOptimize(view->grab(QRect(75, 75, 50, 50)));
}
BENCHMARK(ToolkitGrabFiftySquare);

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
