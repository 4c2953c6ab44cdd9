#pragma once
// A 4096 x 4096 24-bit bottom-up bitmap in the temporary folder, written once per run, for the
// load benchmarks.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

inline const std::string& LargeBitmapFile() {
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
