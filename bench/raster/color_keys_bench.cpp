// The colour keys over a large picture beside a plain copy of the same bytes: the keys should
// run near memory speed.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

#include "raster/color_keys.h"

namespace {

constexpr int Side = 4096;

// Mostly black surroundings with a noisy figure, as a scanned or drawn item looks.
TBitmap32 LargePicture() {
    TBitmap32 picture(Side, Side);
    std::mt19937 random(7);
    for (int y = 0; y < Side; ++y) {
        TColor32* row = picture.ScanLine(y);
        for (int x = 0; x < Side; ++x) {
            const bool figure = (x / 512 + y / 512) % 3 == 0;
            row[x] = figure ? (random() | 0xFF000000u) : Color32(random() % 8, 0, random() % 8);
        }
    }
    return picture;
}

void ItemsAndBytes(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * std::int64_t{Side} * Side);
    state.SetBytesProcessed(state.iterations() * std::int64_t{Side} * Side * 4);
}

void BM_Memcpy(benchmark::State& state) {
    const TBitmap32 source = LargePicture();
    TBitmap32 target(Side, Side);
    for (auto _ : state) {
        std::memcpy(target.Bits(), source.Bits(), source.PixelCount() * sizeof(TColor32));
        benchmark::ClobberMemory();
    }
    ItemsAndBytes(state);
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

void BM_NearBlackAndWhiteKeys(benchmark::State& state) {
    TBitmap32 picture = LargePicture();
    for (auto _ : state) {
        ApplyNearBlackAndWhiteKeys(picture);
        benchmark::ClobberMemory();
    }
    ItemsAndBytes(state);
}
BENCHMARK(BM_NearBlackAndWhiteKeys)->Unit(benchmark::kMillisecond);

}  // namespace
