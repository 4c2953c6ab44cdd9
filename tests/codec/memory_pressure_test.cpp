// Pictures whose pixels need more memory than can be had: the read says so, and nothing
// crashes. The files are sparse: their pixel data is all there yet takes no room on disk.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "address_limit.h"
#include "bitmap_fixture.h"
#include "files/codec/item_file_reader.h"
#include "png_writer.h"

namespace {

std::string SparseFile(const TempFolder& folder, const std::string& name,
                       const std::vector<std::uint8_t>& head, std::int64_t size) {
    const std::string fileName = folder.Write(name, head);
    truncate(fileName.c_str(), size);
    return fileName;
}

TEST(MemoryPressure, AReadThatNeedsMoreMemoryThanCanBeHadSaysSo) {
    TempFolder folder;
    BitmapFields paletted = MakeFields(16384, 16384, 8, {});
    paletted.palette = {Color32(255, 0, 0), Color32(0, 255, 0)};
    const std::string files[] = {
        folder.Write("run-length.bmp", LargestRunLengthFile()),
        SparseFile(folder, "paletted.bmp", BuildBitmapFile(paletted), 62 + (std::int64_t{1} << 28)),
        SparseFile(folder, "direct.bmp", BuildBitmapFile(MakeFields(8192, 8192, 32, {})),
                   54 + (std::int64_t{1} << 28)),
        // PNG pixels come as they are decoded: the file need only be long enough to hold them.
        SparseFile(folder, "decoded.png", WithPngSize(BuildPngFile({}), 16384, 16384), 2 * MiB),
        // Other kinds are read whole before they are decoded.
        SparseFile(folder, "picture.tif", std::vector<std::uint8_t>(60, 1), 200 * MiB),
    };
    const auto refuseContent = [](std::span<const std::uint8_t>, TBitmap32&) {};
    const PictureDecoders decoders{refuseContent, refuseContent, refuseContent};
    const auto report = [&] {
        std::string seen;
        for (const std::string& name : files) {
            seen += std::filesystem::path(name).filename().string() + ": " +
                    FailureOf([&] { ReadItemFile(name, decoders); }) + "\n";
        }
        return seen;
    };
    const std::string expected =
        "run-length.bmp: Can't allocate the DIB handle\n"
        "paletted.bmp: Can't allocate the DIB handle\n"
        "direct.bmp: Can't allocate the DIB handle\n"
        "decoded.png: Can't allocate the DIB handle\n"
        "picture.tif: Can't allocate the DIB handle\n";
    EXPECT_REPORT_UNDER_ADDRESS_LIMIT(128 * MiB, report(), expected);
}

}  // namespace
