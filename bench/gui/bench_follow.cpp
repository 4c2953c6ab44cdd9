// Following the item file: from the moment the paint program's save is complete until the new
// picture is on the screen, for a 1,000 x 1,000 item, beside a plain Load of the same file until
// it is on the screen, in the same run. The follower waits TFileFollower::SettleTime on purpose
// before reading; the counter load_ratio_past_settle gives (follow - settle) / load.

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/form1.h"
#include "codec/bitmap_fixture.h"
#include "files/codec/bitmap_writer.h"
#include "toolkit/application.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Side = 1000;

// Two saves of the item, of different pixels, as the paint program would write them.
std::vector<std::uint8_t> ItemBytes(int save) {
    TBitmap32 item(Side, Side);
    for (std::size_t i = 0; i < item.PixelCount(); ++i) {
        item.Bits()[i] = 0xFF000000 | static_cast<TColor32>(i * (97 + save));
    }
    return EncodeBitmapFile(item);
}

// A shown window and a folder for the item file, removed at exit.
struct Bench {
    TempFolder folder;
    std::string itemFile = folder.Path() + "/item.bmp";
    std::vector<std::uint8_t> saves[2] = {ItemBytes(0), ItemBytes(1)};
    TForm1* form = nullptr;
    double loadSeconds = 0;  // the mean of the plain Load, once measured

    Bench() {
        folder.Write("item.bmp", saves[0]);
        Application->Initialize();
        Application->SetErrorBoxShower([](const std::string&, const std::string&) {});
        Application->CreateForm(form);
        form->Widget()->show();
        Application->ProcessMessages();
    }
};

Bench& Setup() {
    static Bench* bench = new Bench;  // left to the system at exit, as the window must be
    return *bench;
}

void LoadUntilShown(benchmark::State& state) {
    Bench& b = Setup();
    Clock::duration total{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        b.form->LoadItemFile(b.itemFile);
        Application->ProcessMessages();  // painted: on the screen
        total += Clock::now() - start;
    }
    b.loadSeconds = std::chrono::duration<double>(total).count() / state.iterations();
}
BENCHMARK(LoadUntilShown)->Unit(benchmark::kMillisecond)->Iterations(20);

// The save as a whole new file renamed over the item (0) or the item rewritten in place (1).
void FollowUntilShown(benchmark::State& state) {
    Bench& b = Setup();
    b.form->LoadItemFile(b.itemFile);
    b.form->Edit1->SetText("5");  // a fit to keep
    Application->ProcessMessages();
    // The follower's handler ends with the view painted; the loop ends with it.
    QEventLoop loop;
    b.form->ItemFollower->OnChange = [&](TObject* sender) {
        b.form->ItemFollowerChange(sender);
        loop.quit();
    };
    int save = 0;
    Clock::duration total{};
    for (auto _ : state) {
        save = 1 - save;
        const std::vector<std::uint8_t>& bytes = b.saves[save];
        Clock::time_point saved;
        if (state.range(0) == 0) {
            const std::string written = b.folder.Write("item.bmp.new", bytes);
            saved = Clock::now();
            std::filesystem::rename(written, b.itemFile);
        } else {
            b.folder.Write("item.bmp", bytes);
            saved = Clock::now();
        }
        loop.exec();
        const Clock::duration taken = Clock::now() - saved;
        total += taken;
        state.SetIterationTime(std::chrono::duration<double>(taken).count());
    }
    const double seconds = std::chrono::duration<double>(total).count() / state.iterations();
    const double settle = std::chrono::duration<double>(TFileFollower::SettleTime).count();
    if (b.loadSeconds > 0)
        state.counters["load_ratio_past_settle"] = (seconds - settle) / b.loadSeconds;
    b.form->ItemFollower->OnChange = Handler(b.form, &TForm1::ItemFollowerChange);
}
BENCHMARK(FollowUntilShown)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("in_place")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

}  // namespace
