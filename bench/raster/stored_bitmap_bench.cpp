// Reading a body picture from its stored form, against copying the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "raster/stored_bitmap.h"

namespace {

// Every pixel is opaque and its colour comes from multiplying its index by a large odd constant,
// so neighbouring pixels differ.
std::vector<std::uint8_t> StoredBody() {
    TBitmap32 body(260, 237);
    for (std::size_t i = 0; i < body.PixelCount(); ++i)
        body.Bits()[i] = 0xFF000000u | (i * 2654435761u >> 8);
    return WriteStoredBitmap(body);
}

void BM_CopyBodyBytes(benchmark::State& state) {
    const auto stored = StoredBody();
    TBitmap32 target(260, 237);
    for (auto _ : state) {
        // The baseline skips the stored form's first eight bytes and copies the rest without
        // interpreting it.
        std::memcpy(target.Bits(), stored.data() + 8, stored.size() - 8);
        benchmark::DoNotOptimize(target.Bits());
    }
}
BENCHMARK(BM_CopyBodyBytes);

void BM_ReadStoredBody(benchmark::State& state) {
    const auto stored = StoredBody();
    // Created empty once and reused, so each round reads the stored form into the same bitmap.
    TBitmap32 target;
    for (auto _ : state) {
        ReadStoredBitmap(stored, target);
        benchmark::DoNotOptimize(target.Bits());
    }
}
BENCHMARK(BM_ReadStoredBody);

}  // namespace
