// Loading a 4096 x 4096 24-bit bitmap from the page cache, made 32-bit and keyed: through the
// item reader, beside a plain read of the same file's bytes and beside Qt's image reader, in
// the same run.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QImage>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files/codec/item_file_reader.h"
#include "raster/color_keys.h"

namespace {

// Written once per run into the temporary folder, bottom-up.
const std::string& LargeBitmapFile() {
    constexpr int Side = 4096;
    static const std::string name = [] {
        const auto put32 = [](std::vector<std::uint8_t>& file, std::size_t at, std::uint32_t v) {
            for (int i = 0; i < 4; ++i) file[at + i] = (v >> (8 * i)) & 0xFF;
        };
        const std::string path =
            (std::filesystem::temp_directory_path() / "quillmere-load-bench.bmp").string();
        const std::size_t stride = Side * 3;
        std::vector<std::uint8_t> header(54);
        header[0] = 'B';
        header[1] = 'M';
        put32(header, 2, static_cast<std::uint32_t>(54 + stride * Side));
        put32(header, 10, 54);
        put32(header, 14, 40);
        put32(header, 18, Side);
        put32(header, 22, Side);
        header[26] = 1;
        header[28] = 24;
        // Row by row, so that writing it does not raise the process's peak memory.
        std::FILE* out = std::fopen(path.c_str(), "wb");
        std::fwrite(header.data(), 1, header.size(), out);
        std::vector<std::uint8_t> row(stride);
        for (int y = 0; y < Side; ++y) {
            for (std::size_t i = 0; i < stride; ++i) row[i] = static_cast<std::uint8_t>(i * 7 + y);
            std::fwrite(row.data(), 1, row.size(), out);
        }
        std::fclose(out);
        return path;
    }();
    return name;
}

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

void ItemReaderLoadAndKey(benchmark::State& state) {
    const std::string& name = LargeBitmapFile();
    for (auto _ : state) {
        TBitmap32 bitmap = ReadItemFile(name, {});
        ApplyNearBlackAndWhiteKeys(bitmap);
        benchmark::DoNotOptimize(bitmap.Bits());
    }
}
BENCHMARK(ItemReaderLoadAndKey)->Unit(benchmark::kMillisecond);

// What loading through Qt would cost: decode, convert to ARGB32, take the pixels, key them.
void QImageLoadAndKey(benchmark::State& state) {
    const QString name = QString::fromStdString(LargeBitmapFile());
    for (auto _ : state) {
        QImage image(name);
        image.convertTo(QImage::Format_ARGB32);
        TBitmap32 bitmap;
        bitmap.SetSizeForOverwrite(image.width(), image.height());
        for (int y = 0; y < image.height(); ++y) {
            std::memcpy(bitmap.ScanLine(y), image.constScanLine(y), 4 * std::size_t(image.width()));
        }
        ApplyNearBlackAndWhiteKeys(bitmap);
        benchmark::DoNotOptimize(bitmap.Bits());
    }
}
BENCHMARK(QImageLoadAndKey)->Unit(benchmark::kMillisecond);

}  // namespace
