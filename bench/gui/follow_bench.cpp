// Following the item file: from the moment the paint program's save is complete until the new
// picture is on the screen, for a 1,000 x 1,000 item, beside a plain Load of the same save until
// it is on the screen, in the same run. The follower waits TFileFollower::SettleTime on purpose
// before it reads; so that the two start alike (caches cold, the processor idle), the Load is
// made after a sleep of the same length. Counters, as ratios to that Load:
// load_ratio_past_settle, (follow - settle) / load; load_ratio_of_read, the follower's handler
// alone (read, keys, paint, magnifier) / load.

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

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
        item.Bits()[i] = 0xFF000000 | static_cast<TColor32>(i * (97 + static_cast<unsigned>(save)));
    }
    return EncodeBitmapFile(item);
}

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// A shown window and a folder for the item file, removed at exit.
struct Bench {
    TempFolder folder;
    std::string itemFile = folder.Path() + "/item.bmp";
    std::vector<std::uint8_t> saves[2] = {ItemBytes(0), ItemBytes(1)};
    int lastSave = 0;
    TForm1* form = nullptr;
    double loadSeconds[2] = {0, 0};  // the mean of the plain Load, by way of saving

    Bench() {
        folder.Write("item.bmp", saves[0]);
        Application->Initialize();
        Application->SetErrorBoxShower([](const std::string&, const std::string&) {});
        Application->CreateForm(form);
        form->Widget()->show();
        // Under a real display nothing is painted before the window is exposed.
        static_cast<void>(QTest::qWaitForWindowExposed(form->Widget()));
        Application->ProcessMessages();
    }

    // The paint program saves the other picture: a whole new file renamed over the item, or
    // the item rewritten in place.
    void Save(bool inPlace) {
        lastSave = 1 - lastSave;
        const std::vector<std::uint8_t>& bytes = saves[lastSave];
        if (inPlace) {
            folder.Write("item.bmp", bytes);
        } else {
            std::filesystem::rename(folder.Write("item.bmp.new", bytes), itemFile);
        }
    }
};

Bench& Setup() {
    static Bench* bench = new Bench;  // left to the system at exit, as the window must be
    return *bench;
}

void LoadUntilShown(benchmark::State& state) {
    Bench& b = Setup();
    const bool inPlace = state.range(0) != 0;
    Clock::duration total{};
    for (auto _ : state) {
        // The Load alone: the follower would read the same save too.
        b.form->ItemFollower->Stop();
        b.Save(inPlace);
        std::this_thread::sleep_for(TFileFollower::SettleTime);
        const Clock::time_point start = Clock::now();
        b.form->LoadItemFile(b.itemFile);
        Application->ProcessMessages();  // painted: on the screen
        const Clock::duration taken = Clock::now() - start;
        total += taken;
        state.SetIterationTime(Seconds(taken));
    }
    b.loadSeconds[inPlace] = Seconds(total) / static_cast<double>(state.iterations());
}

void FollowUntilShown(benchmark::State& state) {
    Bench& b = Setup();
    const bool inPlace = state.range(0) != 0;
    b.form->LoadItemFile(b.itemFile);
    b.form->Edit1->SetText("5");  // a fit to keep
    Application->ProcessMessages();
    // The follower's handler ends with the view painted; the loop ends with it.
    QEventLoop loop;
    Clock::duration total{};
    Clock::duration reading{};
    b.form->ItemFollower->OnChange = [&](TObject* sender) {
        const Clock::time_point settled = Clock::now();
        b.form->ItemFollowerChange(sender);
        reading += Clock::now() - settled;
        loop.quit();
    };
    for (auto _ : state) {
        b.Save(inPlace);
        const Clock::time_point saved = Clock::now();
        loop.exec();
        const Clock::duration taken = Clock::now() - saved;
        total += taken;
        state.SetIterationTime(Seconds(taken));
    }
    b.form->ItemFollower->OnChange = Handler(b.form, &TForm1::ItemFollowerChange);
    const double iterations = static_cast<double>(state.iterations());
    const double load = b.loadSeconds[inPlace];
    if (load > 0) {
        state.counters["load_ratio_past_settle"] =
            (Seconds(total) / iterations - Seconds(TFileFollower::SettleTime)) / load;
        state.counters["load_ratio_of_read"] = Seconds(reading) / iterations / load;
    }
}

// Each Load before the follow that it is the baseline of.
void Ways(benchmark::internal::Benchmark* bench) {
    bench->ArgName("in_place")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
}
BENCHMARK(LoadUntilShown)->Arg(0)->Apply(Ways);
BENCHMARK(FollowUntilShown)->Arg(0)->Apply(Ways);
BENCHMARK(LoadUntilShown)->Arg(1)->Apply(Ways);
BENCHMARK(FollowUntilShown)->Arg(1)->Apply(Ways);

}  // namespace
