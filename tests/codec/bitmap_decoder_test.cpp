// Bitmap kinds decoded pixel for pixel, for what the conformance corpus does not cover.

#include "files/codec/bitmap_decoder.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "bitmap_fixture.h"
#include "raster/exceptions.h"

namespace {

// Black is what the cases expect both for a palette index beyond the palette and for pixels that
// run-length data leaves out.
constexpr TColor32 Black = Color32(0, 0, 0);
constexpr TColor32 White = Color32(255, 255, 255);
constexpr TColor32 Red = Color32(255, 0, 0);
constexpr TColor32 Green = Color32(0, 255, 0);
constexpr TColor32 Blue = Color32(0, 0, 255);

// One picture to build and decode: expected holds width times height pixels, each row left to
// right, and must match the decoded pixel count for the comparison to pass.
struct KindCase {
    const char* name;
    BitmapFields fields;
    int width, height;
    std::vector<TColor32> expected;  // rows from the top
};

// The fields with one field changed.
template <class Field>
BitmapFields With(BitmapFields s, Field BitmapFields::*field, std::type_identity_t<Field> value) {
    // s arrives as a copy, so calls nest as With(With(...)) without touching the caller's fields.
    // Wrapping the value's type in std::type_identity_t keeps it out of deduction, so Field comes
    // from the member pointer alone and a braced list such as {Red, Blue} converts to the member's
    // type.
    s.*field = std::move(value);
    return s;
}
// The fixture writes masks after a 40-byte header or inside a larger one, so headerSize decides
// where they land; compression is 3 or 6 in the cases below.
BitmapFields WithMasks(BitmapFields s, std::uint32_t headerSize, std::uint32_t compression,
                       std::vector<std::uint32_t> masks) {
    s.headerSize = headerSize;
    s.compression = compression;
    s.masks = std::move(masks);
    return s;
}

// Index 0 is red, 1 green, 2 blue.
const std::vector<TColor32> RGB = {Red, Green, Blue};

// Worked examples: in "1 bit" the bottom row 0b101 over palette {Red, Blue} gives Blue, Red, Blue
// and the top row 0b010 gives Red, Blue, Red; in "16 bits, default fields" the bytes 0x21, 0x04
// read as 0x0421, whose three 5-bit channels are each 1, and round(255 / 31) = 8.
std::vector<KindCase> Kinds() {
    // In "RLE4" the run of 3 over 0x12 alternates 1, 2, 1 (Green, Blue, Green) and the absolute
    // run of nibbles 0, 1, 2 is cut at the fifth pixel, leaving Red, Green; in "OS/2 16-byte
    // header" the 40-byte layout is cut to its first 16 bytes, and the 24-bit bytes 3, 2, 1 read
    // as blue, green, red.
    return {
        // 3 pixels a row, padded to 4 bytes; bottom row first.
        {"1 bit",
         With(MakeFields(3, 2, 1, {0b10100000, 0, 0, 0, 0b01000000, 0, 0, 0}),
              &BitmapFields::palette, {Red, Blue}),
         3,
         2,
         {Red, Blue, Red, Blue, Red, Blue}},
        {"2 bits",
         With(MakeFields(4, 1, 2, {0b00011011, 0, 0, 0}), &BitmapFields::palette,
              {Red, Green, Blue, White}),
         4,
         1,
         {Red, Green, Blue, White}},
        {"4 bits, odd width",
         With(MakeFields(3, 1, 4, {0x21, 0x00, 0, 0}), &BitmapFields::palette, RGB),
         3,
         1,
         {Blue, Green, Red}},
        {"8 bits, top-down",
         With(MakeFields(1, -2, 8, {2, 0, 0, 0, 1, 0, 0, 0}), &BitmapFields::palette, RGB),
         1,
         2,
         {Blue, Green}},
        {"index beyond the palette is black",
         With(MakeFields(2, 1, 8, {1, 200, 0, 0}), &BitmapFields::palette, RGB),
         2,
         1,
         {Green, Black}},
        // Two colours declared used: index 2 lies beyond them.
        {"colours used",
         With(With(MakeFields(1, 1, 8, {2, 0, 0, 0}), &BitmapFields::palette, {Red, Green}),
              &BitmapFields::colorsUsed, 2),
         1,
         1,
         {Black}},
        // All 16 colours are read right after the header, though the pixels begin there too:
        // index 1 takes the pixel bytes 0x11 as its colour.
        {"pixel offset inside the palette",
         With(MakeFields(2, 2, 4, std::vector<std::uint8_t>(64, 0x11)), &BitmapFields::pixelOffset,
              14 + 40),
         2, 2, std::vector<TColor32>(4, Color32(17, 17, 17))},
        {"pixels after a gap",
         With(With(MakeFields(1, 1, 8, {0, 0, 0, 0}), &BitmapFields::palette, {Blue}),
              &BitmapFields::pixelOffset, 100),
         1,
         1,
         {Blue}},
        {"core header, 3-byte palette",
         With(With(With(MakeFields(2, 1, 2, {0b01000000, 0, 0, 0}), &BitmapFields::palette,
                        {Red, Green, Blue, White}),
                   &BitmapFields::headerSize, 12),
              &BitmapFields::pixelOffset, 54),
         2,
         1,
         {Green, Red}},
        // Info headers of any length from 40 bytes: the fields past the known ones are ignored.
        {"66-byte info header",
         With(With(MakeFields(2, 1, 8, {1, 0, 0, 0}), &BitmapFields::palette, RGB),
              &BitmapFields::headerSize, 66),
         2,
         1,
         {Green, Red}},
        {"100-byte info header",
         With(MakeFields(1, 1, 24, {3, 2, 1, 0}), &BitmapFields::headerSize, 100),
         1,
         1,
         {Color32(1, 2, 3)}},
        {"200-byte info header with bit fields",
         WithMasks(MakeFields(1, 1, 16, {0x00, 0xF8, 0, 0}), 200, 3, {0xF800, 0x07E0, 0x001F}),
         1,
         1,
         {Red}},
        {"OS/2 16-byte header",
         With(With(MakeFields(1, 1, 24, {3, 2, 1, 0}), &BitmapFields::headerSize, 16),
              &BitmapFields::pixelOffset, 54),
         1,
         1,
         {Color32(1, 2, 3)}},
        {"24 bits, padded rows",
         MakeFields(1, 2, 24, {1, 2, 3, 0, 4, 5, 6, 0}),
         1,
         2,
         {Color32(6, 5, 4), Color32(3, 2, 1)}},
        // 5-5-5: each 5-bit channel v scales to round(v * 255 / 31).
        {"16 bits, default fields",
         MakeFields(3, 1, 16, {0xFF, 0x7F, 0x1F, 0x00, 0x21, 0x04, 0, 0}),
         3,
         1,
         {White, Blue, Color32(8, 8, 8)}},
        {"16 bits, 5-6-5",
         WithMasks(MakeFields(2, 1, 16, {0x00, 0xF8, 0x20, 0x00}), 40, 3, {0xF800, 0x07E0, 0x001F}),
         2,
         1,
         {Red, Color32(0, 4, 0)}},
        // Below 32 bits an alpha field is dropped: the picture is opaque.
        {"16 bits with alpha field",
         WithMasks(MakeFields(1, 1, 16, {0x00, 0x0F, 0, 0}), 56, 3,
                   {0x0F00, 0x00F0, 0x000F, 0xF000}),
         1,
         1,
         {Red}},
        {"32 bits, fields in a V5 header",
         WithMasks(MakeFields(1, 1, 32, {0x80, 0x11, 0x22, 0x33}), 124, 3,
                   {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF}),
         1,
         1,
         {Color32(0x11, 0x22, 0x33, 0x80)}},
        {"32 bits, fields without alpha are opaque",
         WithMasks(MakeFields(1, 1, 32, {0x33, 0x22, 0x11, 0x00}), 40, 3, {0xFF0000, 0xFF00, 0xFF}),
         1,
         1,
         {Color32(0x11, 0x22, 0x33)}},
        // 10-bit fields: 512 scales to round(512 * 255 / 1023) = 128, 1023 to 255.
        {"32 bits, 10-bit fields",
         WithMasks(MakeFields(1, 1, 32, {0xFF, 0x03, 0x00, 0x20}), 40, 3,
                   {0x3FF00000, 0x000FFC00, 0x000003FF}),
         1,
         1,
         {Color32(128, 0, 255)}},
        {"alpha bit fields in a 40-byte header",
         WithMasks(MakeFields(1, 1, 32, {1, 2, 3, 4}), 40, 6, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}),
         1,
         1,
         {Color32(1, 2, 3, 4)}},
        {"32 bits, core header: fourth byte as alpha",
         With(With(MakeFields(1, 1, 32, {1, 2, 3, 4}), &BitmapFields::headerSize, 12),
              &BitmapFields::pixelOffset, 54),
         1,
         1,
         {Color32(3, 2, 1, 4)}},
        // A run of 1 index 1, an absolute run of 3 (padded), end of line; a delta over one
        // pixel, a run of 1 index 2, end of bitmap. What the runs leave out is opaque black.
        {"RLE8",
         With(With(MakeFields(4, 2, 8, {1, 1, 0, 3, 0, 2, 1, 0, 0, 0, 0, 2, 1, 0, 1, 2, 0, 1}),
                   &BitmapFields::palette, RGB),
              &BitmapFields::compression, 1),
         4,
         2,
         {Black, Blue, Black, Black, Green, Red, Blue, Green}},
        {"RLE4",
         With(With(MakeFields(5, 1, 4, {3, 0x12, 0, 3, 0x01, 0x20, 0, 1}), &BitmapFields::palette,
                   RGB),
              &BitmapFields::compression, 2),
         5,
         1,
         {Green, Blue, Green, Red, Green}},
    };
}

// A decoding Exception is reported and the loop moves on, so later cases still run; a size
// mismatch stops the whole test, since ASSERT returns from it.
TEST(BitmapDecoder, DecodesEachKindPixelForPixel) {
    for (const KindCase& c : Kinds()) {
        SCOPED_TRACE(c.name);
        TBitmap32 bitmap;
        try {
            // The heap copy lives only until the end of this statement; TakePixels gives the
            // decoded pixels to bitmap, which outlives the try block.
            bitmap.TakePixels(*std::make_unique<TBitmap32>(DecodeBytes(BuildBitmapFile(c.fields))));
        } catch (const Exception& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        ASSERT_EQ(bitmap.Width(), c.width);
        ASSERT_EQ(bitmap.Height(), c.height);
        // PixelsOf lists rows from the top, so the order matches expected whichever way the file
        // stores its rows.
        EXPECT_EQ(PixelsOf(bitmap), c.expected);
    }
}

// The 32-bit uncompressed path: pixels as stored, the fourth byte as alpha.
TEST(BitmapDecoder, Direct32KeepsAlphaAndRowOrder) {
    // The first four bytes are the bottom row of a bottom-up file and the top row of a top-down
    // one; alpha 0 in that pixel stays 0 instead of turning opaque.
    const std::vector<std::uint8_t> rows = {1, 2, 3, 0, 4, 5, 6, 0x80};
    const TBitmap32 bottomUp = DecodeBytes(BuildBitmapFile(MakeFields(1, 2, 32, rows)));
    EXPECT_EQ(PixelsOf(bottomUp),
              (std::vector<TColor32>{Color32(6, 5, 4, 0x80), Color32(3, 2, 1, 0)}));
    // Height -2 marks top-down storage, so the same bytes come back in the reverse row order.
    const TBitmap32 topDown = DecodeBytes(BuildBitmapFile(MakeFields(1, -2, 32, rows)));
    EXPECT_EQ(PixelsOf(topDown),
              (std::vector<TColor32>{Color32(3, 2, 1, 0), Color32(6, 5, 4, 0x80)}));
}

// All sixteen bytes 0xC8 make each pixel 0xC8C8C8C8, the stored fourth byte kept as alpha.
TEST(BitmapDecoder, Direct32WithAllAlphaZeroStaysTransparent) {
    const TBitmap32 bitmap =
        DecodeBytes(BuildBitmapFile(MakeFields(2, 2, 32, std::vector<std::uint8_t>(16, 0xC8))));
    std::vector<std::uint8_t> zeroAlpha(16, 0xC8);
    // Clears bytes 3, 7, 11 and 15, the alpha byte of each of the four pixels; the expected
    // 0x00C8C8C8 shows a picture with zero alpha throughout keeps it zero rather than being read
    // as opaque.
    for (int i = 3; i < 16; i += 4) zeroAlpha[i] = 0;
    EXPECT_EQ(PixelsOf(DecodeBytes(BuildBitmapFile(MakeFields(2, 2, 32, zeroAlpha)))),
              std::vector<TColor32>(4, 0x00C8C8C8));
    EXPECT_EQ(PixelsOf(bitmap), std::vector<TColor32>(4, 0xC8C8C8C8));
}

}  // namespace
