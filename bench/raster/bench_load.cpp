// Loading a large 24-bit bitmap from the page cache and keying it, beside a plain read of the
// same file's bytes: the reader should reach at least half the plain read's rate.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/codec/item_file_reader.h"
#include "large_bitmap_file.h"
#include "raster/color_keys.h"

namespace {

std::size_t FileSize() {
    return std::filesystem::file_size(LargeBitmapFile());
}

// The baseline: the file's bytes into a fresh buffer, as the reader's bitmap is fresh too.
void PlainRead(benchmark::State& state) {
    const std::string& name = LargeBitmapFile();
    for (auto _ : state) {
        std::vector<std::uint8_t> bytes(FileSize());
        const int fd = open(name.c_str(), O_RDONLY);
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        close(fd);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * FileSize());
}
BENCHMARK(PlainRead)->Unit(benchmark::kMillisecond);

void LoadAndKey(benchmark::State& state) {
    const std::string& name = LargeBitmapFile();
    for (auto _ : state) {
        TBitmap32 bitmap = ReadItemFile(name, {});
        ApplyNearBlackAndWhiteKeys(bitmap);
        benchmark::DoNotOptimize(bitmap.Bits());
    }
    state.SetBytesProcessed(state.iterations() * FileSize());
}
BENCHMARK(LoadAndKey)->Unit(benchmark::kMillisecond);

}  // namespace
