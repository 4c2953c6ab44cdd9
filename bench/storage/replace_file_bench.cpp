// Replacing an export-sized file: by a new file beside it (the baseline), in place for a file
// with another name, and with the old content kept in the trash first, shared or copied.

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
const KeepOldInTrash Always = [](std::span<const std::uint8_t>, std::uint64_t) { return true; };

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

// The trash emptied and the old file put back between rounds, untimed.
void KeepInTrash(benchmark::State& state, bool otherName) {
    Folder folder;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(folder.path / "Trash");
        fs::remove(folder.path / "copy.bmp");
        const std::string name = folder.Write("item.bmp", ExportBytes);
        if (otherName) fs::create_hard_link(name, folder.path / "copy.bmp");
        state.ResumeTiming();
        WriteFileReplacing(name, NewContent, Always);
    }
}
BENCHMARK_CAPTURE(KeepInTrash, SharedWithTheTrash, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(KeepInTrash, CopiedIntoTheTrash, true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
