// The exported file's layout, field by field, and its reading back.

#include "files/codec/bitmap_writer.h"

#include <gtest/gtest.h>

#include "bitmap_fixture.h"
#include "files/codec/item_file_reader.h"

namespace {

std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    // The last byte is widened first, because b[at + 3] << 24 on a promoted int would overflow for
    // bytes of 0x80 and above.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}
std::uint16_t U16At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// Every pixel different: position in red and green, alpha cycling through 0, 127, 255.
TBitmap32 Pattern(int width, int height) {
    TBitmap32 bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Alpha follows (x + y) % 3 and blue carries bit 8 of x, so x = 259 gives red 3 and
            // blue 1 ^ 0x5A = 0x5B.
            const std::uint8_t alpha = std::array<std::uint8_t, 3>{0, 127, 255}[(x + y) % 3];
            bitmap.ScanLine(y)[x] = Color32(x & 0xFF, y & 0xFF, (x >> 8) ^ 0x5A, alpha);
        }
    }
    return bitmap;
}

TEST(BitmapWriter, WritesTheExportLayoutFieldByField) {
    const TBitmap32 capture = Pattern(260, 237);
    const std::vector<std::uint8_t> file = EncodeBitmapFile(capture);
    // 54 header bytes plus 260 x 237 pixels of 4 bytes: 54 + 246480 = 246534, with no row padding
    // at 32 bits.
    ASSERT_EQ(file.size(), 246534u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    // Height 0xFFFFFF13 is -237, so rows are stored top first; offset 34 holds the 246480 pixel
    // bytes, and compression, resolution and colour counts are 0.
    const std::pair<std::size_t, std::uint32_t> fields32[] = {
        {2, 246534},  {10, 54}, {14, 40}, {18, 260}, {22, 0xFFFFFF13}, {30, 0},
        {34, 246480}, {38, 0},  {42, 0},  {46, 0},   {50, 0}};
    for (const auto& [at, value] : fields32) EXPECT_EQ(U32At(file, at), value) << "offset " << at;
    EXPECT_EQ(U16At(file, 6), 0);
    EXPECT_EQ(U16At(file, 8), 0);
    EXPECT_EQ(U16At(file, 26), 1);
    EXPECT_EQ(U16At(file, 28), 32);
    EXPECT_EQ((std::vector<std::uint8_t>(file.begin() + 22, file.begin() + 26)),
              (std::vector<std::uint8_t>{0x13, 0xFF, 0xFF, 0xFF}));
    // Top row first; each pixel blue, green, red, alpha.
    const auto pixelAt = [&](int x, int y) {
        const std::size_t at = 54 + (static_cast<std::size_t>(y) * 260 + x) * 4;
        return std::vector<std::uint8_t>(file.begin() + at, file.begin() + at + 4);
    };
    EXPECT_EQ(pixelAt(0, 0), (std::vector<std::uint8_t>{0x5A, 0, 0, 0}));
    // At (259, 236), (259 + 236) % 3 = 0 gives alpha 0, and green is 236.
    EXPECT_EQ(pixelAt(259, 236), (std::vector<std::uint8_t>{0x5B, 236, 3, 0}));
}

// Pixels with alpha 0 and 127 must come back unchanged, so stored alpha survives writing and
// reading.
TEST(BitmapWriter, AnExportReadsBackPixelForPixel) {
    TempFolder folder;
    const TBitmap32 capture = Pattern(260, 237);
    const std::string name = folder.Write("export.bmp", EncodeBitmapFile(capture));
    const TBitmap32 read = ReadItemFile(name, {});
    ASSERT_EQ(read.Width(), 260);
    ASSERT_EQ(read.Height(), 237);
    EXPECT_EQ(PixelsOf(read), PixelsOf(capture));
}

}  // namespace
