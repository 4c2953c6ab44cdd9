// The example items shipped with the program: each loads fitted to the Man at offset (0, 0),
// its near-black surroundings keyed out so that the body shows there, and every pixel of the
// item itself drawn.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "item_fixture.h"

namespace {

// The committed file's pixels, read here from its 24-bit rows (bottom first).
ItemPicture ReadExample(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    // Reads a little-endian 32-bit header field at byte offset at; the width is at 18 and the
    // height at 22.
    const auto field = [&](int at) {
        return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24;
    };
    EXPECT_GE(file.size(), 54u);
    // Byte 28 is the low byte of the bits-per-pixel field. A file shorter than the 54 header
    // bytes, or of another depth, yields an empty picture.
    if (file.size() < 54 || file[28] != 24) return {};
    const int width = field(18), height = field(22);
    // Each row is padded to a multiple of four bytes: a width of 5 gives 15 bytes, padded to 16.
    const int rowSize = (width * 3 + 3) / 4 * 4;
    // The file must hold the headers and the padded rows exactly, with no palette or trailing
    // bytes.
    EXPECT_EQ(file.size(), 54u + static_cast<std::size_t>(rowSize) * height);
    return {width, height, [file, width, height, rowSize](int x, int y) {
                // Rows are stored bottom first, so y = 0 reads the last row; each pixel's bytes
                // run blue, green, red.
                const std::size_t at = 54 + static_cast<std::size_t>(height - 1 - y) * rowSize +
                                       static_cast<std::size_t>(x) * 3;
                return Color32(file[at + 2], file[at + 1], file[at]);
            }};
}

class ExampleItemsTest : public ItemTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ExampleItemsTest, LoadsFittedToTheManWithItsSurroundingsKeyedOut) {
    const std::string fileName = std::string(QUILLMERE_EXAMPLES_DIR) + "/" + GetParam();
    const ItemPicture example = ReadExample(fileName);
    ASSERT_EQ(example.Width, ExportWidth);
    ASSERT_EQ(example.Height, ExportHeight);

    int itemPixels = 0, nearBlack = 0, nearWhite = 0;
    for (int y = 0; y < example.Height; ++y) {
        for (int x = 0; x < example.Width; ++x) {
            const TColor32 pixel = example.Pixel(x, y);
            // Key-coloured pixels with red at most 7 count as near black, the rest as near white.
            if (!IsKeyColour(pixel)) {
                ++itemPixels;
            } else if (RedComponent(pixel) <= 7) {
                ++nearBlack;
            } else {
                ++nearWhite;
            }
        }
    }
    EXPECT_GT(itemPixels, 200) << "an item to see";
    EXPECT_GT(nearBlack, ExportWidth * ExportHeight / 2) << "surroundings to key out";
    EXPECT_EQ(nearWhite, 0) << "no hole in the item";

    Load(fileName);
    EXPECT_TRUE(Errors.empty());
    // Where the example holds the key colour the body must show through; elsewhere the item's own
    // colour is shown.
    ExpectShown({0, 0, ExportWidth, ExportHeight}, [&](int x, int y) {
        const TColor32 pixel = example.Pixel(x, y);
        return IsKeyColour(pixel) ? Body(x, y) : Rgb(pixel);
    });
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleItemsTest,
                         ::testing::Values("helmet.bmp", "sword.bmp", "cloak.bmp"));

}  // namespace
