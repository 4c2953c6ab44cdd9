// The four built-in body pictures, read from the repository's resources as the program stores
// them: size, opacity, where the figure lies and what it is drawn in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "raster/stored_bitmap.h"

namespace {

// The path comes from __FILE__, so the resources are found relative to where this source file was
// compiled.
const std::filesystem::path BodiesDir =
    std::filesystem::path(__FILE__).parent_path() / "../../resources/bodies";

// The four extents are the inclusive bounding box of the non-black pixels; figurePixels is the
// expected count of those pixels, checked within 3%.
struct Body {
    const char* file;
    int left, top, right, bottom;
    int figurePixels;
};

const Body Bodies[] = {
    {"man.body", 42, 54, 138, 221, 5716},
    {"woman.body", 41, 58, 136, 219, 4952},
    {"elf-man.body", 42, 54, 138, 221, 5545},
    {"elf-woman.body", 41, 58, 136, 219, 4951},
};

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty vector, which ReadBody's size check then
    // reports.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ReadBody(const char* file, TBitmap32& bitmap) {
    const auto data = ReadFile(BodiesDir / file);
    // 246488 is 8 header bytes plus 260 x 237 x 4 pixel bytes (246480).
    ASSERT_EQ(data.size(), 246488u) << file;
    // A failed size check returns only from this helper, so the caller's width check stops the
    // case.
    ReadStoredBitmap(data, bitmap);
}

TEST(StoredBodies, AreOpaqueFiguresOnBlackWithinTheirExtents) {
    for (const Body& body : Bodies) {
        SCOPED_TRACE(body.file);
        TBitmap32 bitmap;
        ReadBody(body.file, bitmap);
        ASSERT_EQ(bitmap.Width(), 260);
        ASSERT_EQ(bitmap.Height(), 237);

        // The extents start inverted, with left past the right edge and right at -1, so the first
        // figure pixel sets all four.
        int left = 260, top = 237, right = -1, bottom = -1, figure = 0, grey = 0, seeThrough = 0;
        for (int y = 0; y < 237; ++y) {
            for (int x = 0; x < 260; ++x) {
                const TColor32 c = bitmap.Pixel(x, y);
                if (AlphaComponent(c) != 255) ++seeThrough;
                // Opaque black is the background; any other pixel is figure, including any that
                // seeThrough counted.
                if (c == 0xFF000000) continue;
                ++figure;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                // Equal red, green and blue counts as grey; the figure must be 85-94% grey, so
                // mostly grey with some colour.
                if (RedComponent(c) == GreenComponent(c) && GreenComponent(c) == BlueComponent(c)) {
                    ++grey;
                }
            }
        }
        EXPECT_EQ(seeThrough, 0);
        EXPECT_EQ(left, body.left);
        EXPECT_EQ(top, body.top);
        EXPECT_EQ(right, body.right);
        EXPECT_EQ(bottom, body.bottom);
        // For example, 5716 allows 5716 +/- 171.48.
        EXPECT_NEAR(figure, body.figurePixels, body.figurePixels * 0.03);
        EXPECT_GE(grey, figure * 0.85);
        EXPECT_LE(grey, figure * 0.94);
    }
}

TEST(StoredBodies, EachPictureIsItsOwn) {
    std::vector<std::vector<std::uint8_t>> stored;
    for (const Body& body : Bodies) stored.push_back(ReadFile(BodiesDir / body.file));
    // Comparing each pair i < j once gives six comparisons for four files.
    for (std::size_t i = 0; i < stored.size(); ++i) {
        for (std::size_t j = i + 1; j < stored.size(); ++j) {
            EXPECT_NE(stored[i], stored[j]) << Bodies[i].file << " " << Bodies[j].file;
        }
    }
}

}  // namespace
