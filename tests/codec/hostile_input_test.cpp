// Crafted files: each gives its message or a picture, never a crash, a hang or a huge
// allocation.

#include <gtest/gtest.h>

#include <climits>

#include "bitmap_fixture.h"
#include "files/codec/bitmap_decoder.h"
#include "raster/bitmap32.h"
#include "raster/exceptions.h"

namespace {

// Compared with what() exactly, so any change in wording fails the cases.
const std::string Invalid = "Bitmap image is not valid";
const std::string ReadError = "Stream read error";
const std::string TooLarge = "Can't allocate the DIB handle";

constexpr TColor32 Black = Color32(0, 0, 0);
constexpr TColor32 Red = Color32(255, 0, 0);
constexpr TColor32 Green = Color32(0, 255, 0);

// An empty message means decoding must succeed with width by height pixels, listed from the top
// row.
struct HostileCase {
    std::string name;
    std::vector<std::uint8_t> file;
    std::string message;  // empty: the file gives the picture below
    int width = 0;
    int height = 0;
    std::vector<TColor32> pixels;
};

std::vector<std::uint8_t> File(BitmapFields s) {
    return BuildBitmapFile(s);
}

// A 2x1 8-bit picture with a two-colour palette; pixels 1, 0.
BitmapFields Paletted() {
    BitmapFields s = MakeFields(2, 1, 8, {1, 0, 0, 0});
    s.palette = {Red, Green};
    return s;
}

// A 3x2 RLE8 picture over a red, green palette, from the given commands.
std::vector<std::uint8_t> Rle(std::vector<std::uint8_t> commands) {
    BitmapFields s = MakeFields(3, 2, 8, std::move(commands));
    s.compression = 1;
    s.palette = {Red, Green};
    return File(s);
}

// Overwrites four bytes little-endian in a copy; the offsets used are 10 (pixel offset), 14
// (header size), 22 (height), 30 (compression) and 46 (colours used).
std::vector<std::uint8_t> With32(std::vector<std::uint8_t> file, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = (v >> (8 * i)) & 0xFF;
    return file;
}
// The two-byte field at 26 is planes, at 28 bit count.
std::vector<std::uint8_t> With16(std::vector<std::uint8_t> file, std::size_t at, std::uint16_t v) {
    file[at] = v & 0xFF;
    file[at + 1] = v >> 8;
    return file;
}

std::vector<std::uint8_t> Masked(std::uint16_t bitCount, std::vector<std::uint32_t> masks) {
    // All pixel bytes are 0xFF, so each nonzero mask takes its full value; the masks follow the
    // default 40-byte header, ending at 66.
    BitmapFields s = MakeFields(1, 1, bitCount, {0xFF, 0xFF, 0xFF, 0xFF});
    s.compression = 3;
    s.masks = std::move(masks);
    return File(s);
}

std::vector<std::uint8_t> Header(std::uint32_t size) {
    // A 24-bit 1x1 file with the given header length, its fields past 40 bytes zero.
    BitmapFields s = MakeFields(1, 1, 24);
    s.headerSize = size;
    return File(s);
}
std::vector<std::uint8_t> V5() {
    return Header(124);
}

// One column of 64,000 pixels of palette index 1, rows padded to 4 bytes.
std::vector<std::uint8_t> LongColumn() {
    // 64,000 rows of one index byte and three padding bytes: 256,000 bytes.
    std::vector<std::uint8_t> rows(4 * 64000, 0);
    for (std::size_t i = 0; i < rows.size(); i += 4) rows[i] = 1;
    BitmapFields s = MakeFields(1, 64000, 8, std::move(rows));
    s.palette = {Red, Green};
    return File(s);
}

// One row of 64,000 pixels of index 1 in runs of 250, then the end of the bitmap.
std::vector<std::uint8_t> LongRow() {
    std::vector<std::uint8_t> commands;
    // 256 runs of 250 make exactly 64,000 pixels, filling the row.
    for (int i = 0; i < 256; ++i) commands.insert(commands.end(), {250, 1});
    commands.insert(commands.end(), {0, 1});
    BitmapFields s = MakeFields(64000, 1, 8, std::move(commands));
    s.compression = 1;
    s.palette = {Red, Green};
    return File(s);
}

HostileCase Fails(std::string name, std::vector<std::uint8_t> file, std::string message) {
    return {std::move(name), std::move(file), std::move(message), 0, 0, {}};
}
HostileCase Gives(std::string name, std::vector<std::uint8_t> file, int width, int height,
                  std::vector<TColor32> pixels) {
    return {std::move(name), std::move(file), "", width, height, std::move(pixels)};
}

// Size limits go by pixel count: 2^29 pixels in one row and 32,768 x 32,769 fail, while the
// 64,000-pixel column and row at the end decode.
std::vector<HostileCase> Cases() {
    // Each With32 or With16 call edits its own copy of paletted. A colour count of 0 stands for
    // 256 entries at 8 bits, 1,024 bytes the 66-byte file lacks, hence Invalid in "palette past
    // the end".
    const auto paletted = File(Paletted());
    // Where "index beyond the palette" writes 0xFF, 0, 0, 0: indexes 255 and 0 give Black, then
    // Red.
    const std::size_t paletteEnd = 14 + 40 + 8;
    // In "RLE delta past the row" the delta 250, 0 leaves the bottom row, the run of 4 paints
    // nothing, end of line reaches the top row and a run of 1 index 0 paints Red at its left. In
    // "32-bit direct, offset 0" the pixel is the bytes 'B', 'M', 0x3E (the size 62) and 0, read as
    // blue, green, red, alpha: 0x003E4D42.
    return {
        Fails("width zero", File(MakeFields(0, 1, 24)), Invalid),
        Fails("width negative", File(MakeFields(-1, 1, 24)), Invalid),
        Fails("width INT_MIN", File(MakeFields(INT_MIN, 1, 24)), Invalid),
        Fails("height zero", File(MakeFields(1, 0, 24)), Invalid),
        Fails("height INT_MIN", File(MakeFields(1, INT_MIN, 24)), TooLarge),
        Fails("long side beyond the pixel limit", File(MakeFields(1 << 29, 1, 8)), TooLarge),
        Fails("area beyond the limit", File(MakeFields(32768, 32769, 8)), TooLarge),
        Fails("w x h x bits beyond 32 bits", File(MakeFields(65536, 65536, 32)), TooLarge),
        Fails("w x h x bits beyond 64 bits", File(MakeFields(INT_MAX, INT_MAX, 24)), TooLarge),
        // Allowed in size, but 600 MB of pixels cannot be in a 62-byte file.
        Fails("pixels declared but absent", File(MakeFields(20000, 10000, 24)), Invalid),
        Gives("32-bit direct, width negative: empty", File(MakeFields(-5, 1, 32)), 0, 1, {}),
        Fails("32-bit direct, height INT_MIN", File(MakeFields(1, INT_MIN, 32)), TooLarge),
        Fails("32-bit direct, rows end early",
              File(MakeFields(2, 2, 32, std::vector<std::uint8_t>(15))), ReadError),
        Fails("bit count 0", File(MakeFields(1, 1, 0)), Invalid),
        Fails("bit count 3", File(MakeFields(1, 1, 3)), Invalid),
        Fails("bit count 64", File(MakeFields(1, 1, 64)), Invalid),
        Fails("planes 0", With16(paletted, 26, 0), Invalid),
        Fails("planes 2", With16(paletted, 26, 2), Invalid),
        Fails("header size 0", With32(paletted, 14, 0), Invalid),
        Fails("header longer than the file", With32(paletted, 14, 70), Invalid),
        Fails("header size huge", With32(paletted, 14, 0xFFFFFFFF), Invalid),
        Fails("compression JPEG", With32(paletted, 30, 4), Invalid),
        Fails("compression unknown", With32(paletted, 30, 0xFFFFFFFF), Invalid),
        Fails("RLE8 at 4 bits", With16(Rle({0, 1}), 28, 4), Invalid),
        Fails("RLE top-down", With32(Rle({0, 1}), 22, static_cast<std::uint32_t>(-2)), Invalid),
        Fails("bit fields at 24 bits", Masked(24, {0xFF0000, 0xFF00, 0xFF}), Invalid),
        // 256 entries, more than the file holds.
        Fails("colour count huge", With32(paletted, 46, 0x7FFFFFFF), Invalid),
        Fails("colour count negative", With32(paletted, 46, 0xFFFFFFFF), Invalid),
        Gives("index beyond the palette", With32(paletted, paletteEnd, 0xFF), 2, 1, {Black, Red}),
        Gives("mask zero: channel 0", Masked(16, {0, 0x00F0, 0x000F}), 1, 1,
              {Color32(0, 255, 255)}),
        Fails("masks overlapping", Masked(16, {0x0F00, 0x0FF0, 0x000F}), Invalid),
        Fails("mask not contiguous", Masked(16, {0x0F0F, 0x00F0, 0}), Invalid),
        Fails("mask beyond the pixel", Masked(16, {0xF0000, 0x00F0, 0x000F}), Invalid),
        Gives("mask of 16 bits", Masked(32, {0xFFFF0000, 0xFF00, 0xFF}), 1, 1,
              {Color32(255, 255, 255)}),
        // Bottom row: a run of 200 green clipped to 3; top row: an absolute run of 5, clipped.
        Gives("RLE runs past the row", Rle({200, 1, 0, 0, 0, 5, 1, 1, 1, 1, 1, 0, 0, 1}), 3, 2,
              {Green, Green, Green, Green, Green, Green}),
        // A delta to x 250 leaves the run that follows outside; the next row is still painted.
        Gives("RLE delta past the row", Rle({0, 2, 250, 0, 4, 1, 0, 0, 1, 0, 0, 1}), 3, 2,
              {Red, Black, Black, Black, Black, Black}),
        Gives("RLE delta past the picture", Rle({1, 1, 0, 2, 0, 200, 3, 1, 0, 1}), 3, 2,
              {Black, Black, Black, Green, Black, Black}),
        Gives("RLE lines past the picture", Rle({0, 0, 0, 0, 0, 0, 0, 0, 3, 1}), 3, 2,
              std::vector<TColor32>(6, Black)),
        Gives("RLE without end of bitmap", Rle({2, 1}), 3, 2,
              {Black, Black, Black, Green, Green, Black}),
        Gives("RLE cut inside an absolute run", Rle({0, 6, 1, 1}), 3, 2,
              {Black, Black, Black, Green, Green, Black}),
        Gives("RLE cut inside a delta", Rle({1, 1, 0, 2, 1}), 3, 2,
              {Black, Black, Black, Green, Black, Black}),
        Fails("RLE data past the end", With32(Rle({0, 1}), 10, 5000), Invalid),
        Fails("pixel offset 0", With32(paletted, 10, 0), Invalid),
        Fails("pixel offset inside the headers", With32(paletted, 10, 20), Invalid),
        Fails("pixel offset inside the masks", With32(Masked(16, {0xF00, 0xF0, 0xF}), 10, 60),
              Invalid),
        Fails("pixel offset past the end", With32(paletted, 10, 5000), Invalid),
        Fails("pixel offset 0xFFFFFFFF", With32(paletted, 10, 0xFFFFFFFF), Invalid),
        Fails("32-bit direct, offset 0xFFFFFFFF",
              With32(File(MakeFields(1, 1, 32)), 10, 0xFFFFFFFF), ReadError),
        // Taken as stated: the first four bytes of the file become the pixel.
        Gives("32-bit direct, offset 0", With32(File(MakeFields(1, 1, 32)), 10, 0), 1, 1,
              {0x003E4D42}),
        // Cut short anywhere but in the rows taken directly: not valid.
        Fails("cut inside a V5 header", Truncated(V5(), 100), Invalid),
        Fails("cut inside a 200-byte header", Truncated(Header(200), 150), Invalid),
        Fails("cut inside the masks", Truncated(Masked(16, {0xF00, 0xF0, 0xF}), 60), Invalid),
        Fails("cut inside the palette", Truncated(paletted, 58), Invalid),
        Fails("palette past the end", With32(paletted, 46, 0), Invalid),
        Fails("cut inside the pixels",
              Truncated(File(MakeFields(4, 4, 24, std::vector<std::uint8_t>(48))), 80), Invalid),
        Fails("cut inside the pixels of a long row",
              Truncated(File(MakeFields(200000, 1, 8, std::vector<std::uint8_t>(200000))), 150000),
              Invalid),
        // Any shape whose pixels fit the limit: sides far beyond 32,768.
        Gives("1 x 64,000 at 8 bits", LongColumn(), 1, 64000, std::vector<TColor32>(64000, Green)),
        Gives("64,000 x 1 run-length", LongRow(), 64000, 1, std::vector<TColor32>(64000, Green)),
    };
}

// The picture is kept only when DecodeBitmap returns, so a throw leaves it empty with message set.
TEST(HostileInput, EachCraftedFileGivesItsMessageOrPicture) {
    for (const HostileCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::string message;
        TBitmap32 picture;
        try {
            MemorySource source(c.file);
            TBitmap32 decoded = DecodeBitmap(source);
            picture.TakePixels(decoded);
        } catch (const Exception& e) {
            message = e.what();
        }
        // Success where a message was expected, or the reverse, shows only in this check; pixels
        // are compared only when a picture was both expected and produced.
        EXPECT_EQ(message, c.message);
        if (c.message.empty() && message.empty()) {
            EXPECT_EQ(picture.Width(), c.width);
            EXPECT_EQ(picture.Height(), c.height);
            EXPECT_EQ(PixelsOf(picture), c.pixels);
        }
    }
}

}  // namespace
