// The export command over a list of 1,000 small items, each read, keyed, placed and written,
// beside a plain copy of the same bytes in the same run: each item file read whole and an
// export's 246,534 bytes written to each output by the same safe write, with its flush to disk
// (timed apart) and without it.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command_line/export_command.h"
#include "command_line/headless_pictures.h"
#include "export/export_size.h"
#include "files/codec/bitmap_writer.h"
#include "files/codec/file_source.h"
#include "files/storage/safe_file_writer.h"

namespace {

constexpr int ItemCount = 1000;

// A folder with the items, the list and a folder for the outputs, removed at exit.
struct ListBench {
    std::string folder;
    std::string list;
    std::vector<std::string> items;
    std::vector<std::string> outputs;

    ListBench() {
        std::string pattern = (std::filesystem::temp_directory_path() / "list-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        std::filesystem::create_directory(folder + "/out");
        std::ostringstream lines;
        for (int i = 0; i < ItemCount; ++i) {
            TBitmap32 item(32 + i % 17, 24 + i % 13);
            for (std::size_t p = 0; p < item.PixelCount(); ++p) {
                item.Bits()[p] = 0xFF000000 | (p * 2654435761u + i * 97u);
            }
            const std::string name = "item" + std::to_string(i) + ".bmp";
            const std::vector<std::uint8_t> bytes = EncodeBitmapFile(item);
            std::ofstream(folder + "/" + name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            items.push_back(folder + "/" + name);
            outputs.push_back(folder + "/out/" + name);
            lines << name << ' ' << i % 50 - 20 << ' ' << i % 40 - 10 << " out/" << name << '\n';
        }
        list = folder + "/list.txt";
        std::ofstream(list) << lines.str();
    }
    ~ListBench() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

ListBench& Setup() {
    static ListBench bench;
    return bench;
}

void ExportList(benchmark::State& state) {
    ListBench& b = Setup();
    const HeadlessPictures pictures;
    for (auto _ : state) {
        std::ostringstream errors;
        if (RunExportList(b.list, pictures.Decoders(), errors, false) != 0) {
            state.SkipWithError(errors.str().c_str());
        }
    }
    state.SetItemsProcessed(state.iterations() * ItemCount);
}
BENCHMARK(ExportList)->Unit(benchmark::kMillisecond)->UseRealTime();

// The item's bytes read, an export's bytes written as the export writes them.
void CopyEach(const ListBench& b, const FileWriteCalls& calls) {
    const std::vector<std::uint8_t> exported(54 + 4 * ExportWidth * ExportHeight);
    for (int i = 0; i < ItemCount; ++i) {
        FileSource source(b.items[i]);
        std::vector<std::uint8_t> bytes(source.Size());
        source.ReadExactly(0, bytes.data(), bytes.size());
        benchmark::DoNotOptimize(bytes.data());
        WriteFileReplacing(b.outputs[i], exported, {}, calls);
    }
}

void PlainCopy(benchmark::State& state) {
    const ListBench& b = Setup();
    double flushSeconds = 0;
    FileWriteCalls calls = SystemFileWriteCalls();
    calls.Sync = [&flushSeconds](int fd) {
        const auto start = std::chrono::steady_clock::now();
        const int result = ::fsync(fd);
        flushSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return result;
    };
    for (auto _ : state) CopyEach(b, calls);
    state.SetItemsProcessed(state.iterations() * ItemCount);
    // The flush's time per file, to set against an export's.
    state.counters["flush_us_per_item"] = flushSeconds * 1e6 / (state.iterations() * ItemCount);
}
BENCHMARK(PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

void PlainCopyWithoutFlush(benchmark::State& state) {
    const ListBench& b = Setup();
    FileWriteCalls calls = SystemFileWriteCalls();
    calls.Sync = [](int) { return 0; };
    for (auto _ : state) CopyEach(b, calls);
    state.SetItemsProcessed(state.iterations() * ItemCount);
}
BENCHMARK(PlainCopyWithoutFlush)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
