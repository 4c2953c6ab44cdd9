// Replacing an export-sized file: by a new file beside it (the baseline), in place for a file
// with another name, after a rule read the whole old file and let it go without a copy, and
// with the old content kept in the trash first.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "files/storage/safe_file_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t ExportBytes = 246534;

// A folder of its own, which is also the data home, so that the trash is private.
struct Folder {
    fs::path path;
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "replace-XXXXXX").string();
        path = mkdtemp(pattern.data());
        setenv("XDG_DATA_HOME", path.c_str(), 1);
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    std::string Write(const std::string& name, std::size_t size) const {
        const fs::path file = path / name;
        std::ofstream(file, std::ios::binary) << std::string(size, 'x');
        return file.string();
    }
};

const std::vector<std::uint8_t> NewContent(ExportBytes, 0xAB);

void ReplaceByNewFile(benchmark::State& state) {
    Folder folder;
    const std::string name = folder.Write("item.bmp", ExportBytes);
    for (auto _ : state) WriteFileReplacing(name, NewContent);
}
BENCHMARK(ReplaceByNewFile)->Unit(benchmark::kMicrosecond);

void RewriteInPlaceForAnotherName(benchmark::State& state) {
    Folder folder;
    const std::string name = folder.Write("item.bmp", ExportBytes);
    fs::create_hard_link(name, folder.path / "copy.bmp");
    for (auto _ : state) WriteFileReplacing(name, NewContent);
}
BENCHMARK(RewriteInPlaceForAnotherName)->Unit(benchmark::kMicrosecond);

// The old file read whole and found disposable, as an earlier export is.
void ReplaceADisposableFile(benchmark::State& state) {
    Folder folder;
    const std::string name = folder.Write("item.bmp", ExportBytes);
    const TrashRule disposable{
        true, ExportBytes, [](std::span<const std::uint8_t> content) { return content[0] == 'x'; }};
    for (auto _ : state) {
        WriteFileReplacing(name, NewContent, disposable);
        state.PauseTiming();
        folder.Write("item.bmp", ExportBytes);
        state.ResumeTiming();
    }
}
BENCHMARK(ReplaceADisposableFile)->Unit(benchmark::kMicrosecond);

// The trash emptied (its folders stay, as they do for a user) and the old file put back
// between rounds, untimed.
void KeepInTrash(benchmark::State& state, bool otherName) {
    Folder folder;
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* part : {"Trash/files", "Trash/info"}) {
            std::error_code none;
            for (const auto& entry : fs::directory_iterator(folder.path / part, none)) {
                fs::remove(entry.path());
            }
        }
        fs::remove(folder.path / "copy.bmp");
        const std::string name = folder.Write("item.bmp", ExportBytes);
        if (otherName) fs::create_hard_link(name, folder.path / "copy.bmp");
        state.ResumeTiming();
        WriteFileReplacing(name, NewContent, TrashRule::KeepAll());
    }
}
BENCHMARK_CAPTURE(KeepInTrash, ReplacedByANewFile, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(KeepInTrash, RewrittenInPlace, true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
