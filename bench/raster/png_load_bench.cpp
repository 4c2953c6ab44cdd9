// Reading a 4096 x 4096 PNG with alpha through the item reader, beside reading a 32-bit bitmap of
// the same pixels in the same run (both from the page cache).

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "files/codec/bitmap_writer.h"
#include "files/codec/item_file_reader.h"

namespace {

// Each side is 4096 pixels, so each picture holds 16,777,216 pixels and the 32-bit bitmap file
// stores 64 MiB of them.
constexpr int Side = 4096;

// Drawn as items are: smooth shading, soft edges of alpha, a little noise in the low bits.
TBitmap32 ItemLikePicture() {
    TBitmap32 picture(Side, Side);
    std::uint32_t noise = 1;
    for (int y = 0; y < Side; ++y) {
        TColor32* row = picture.ScanLine(y);
        for (int x = 0; x < Side; ++x) {
            // A multiply-and-add generator wrapping at 32 bits; only its top two bits are used
            // below, so the noise flips just the blue channel's two lowest bits.
            noise = noise * 1103515245u + 12345u;
            const int dx = x - Side / 2;
            const int dy = y - Side / 2;
            // The squared distance from the centre divided by 16384: 0 at the centre, and at a
            // corner (2048 squared twice) 512.
            const int distance = (dx * dx + dy * dy) >> 14;
            // Opaque out to 200, then fading linearly (455 - 200 = 255 at the edge of the opaque
            // core, down to 1 at 454), transparent beyond, so the corners are fully clear.
            const int alpha = distance < 200 ? 255 : distance < 455 ? 455 - distance : 0;
            row[x] = Color32((x >> 4) & 0xFF, (y >> 4) & 0xFF, ((x + y) >> 5 ^ noise >> 30) & 0xFF,
                             alpha);
        }
    }
    return picture;
}

void WritePng(const TBitmap32& picture, const std::string& fileName) {
    std::FILE* out = std::fopen(fileName.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, out);
    png_set_IHDR(png, info, Side, Side, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // libpng then takes each row's bytes as blue, green, red and alpha, so the bitmap's rows go to
    // the writer without a converted copy.
    png_set_bgr(png);
    for (int y = 0; y < Side; ++y) {
        png_write_row(png, reinterpret_cast<png_const_bytep>(picture.ScanLine(y)));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
}

// Both files hold the same picture, so the two timings differ only in format and reader.
struct Files {
    std::string png;
    std::string bitmap;
    Files() {
        const auto folder = std::filesystem::temp_directory_path();
        png = (folder / "quillmere-png-bench.png").string();
        bitmap = (folder / "quillmere-png-bench.bmp").string();
        const TBitmap32 picture = ItemLikePicture();
        WritePng(picture, png);
        WriteBitmapFile(picture, bitmap);
    }
    ~Files() {
        std::filesystem::remove(png);
        std::filesystem::remove(bitmap);
    }
};

// The files are built on the first call, before any timing loop starts, and removed when the
// program exits.
const Files& TheFiles() {
    static const Files files;
    return files;
}

void Read(benchmark::State& state, const std::string& fileName) {
    for (auto _ : state) benchmark::DoNotOptimize(ReadItemFile(fileName, {}));
    // Reported beside the time so the compressed and uncompressed file sizes can be compared.
    state.counters["file MB"] = static_cast<double>(std::filesystem::file_size(fileName)) / 1e6;
}

void BM_ReadBitmap4096(benchmark::State& state) {
    Read(state, TheFiles().bitmap);
}
BENCHMARK(BM_ReadBitmap4096)->Unit(benchmark::kMillisecond);

void BM_ReadPng4096(benchmark::State& state) {
    Read(state, TheFiles().png);
}
BENCHMARK(BM_ReadPng4096)->Unit(benchmark::kMillisecond);

}  // namespace
