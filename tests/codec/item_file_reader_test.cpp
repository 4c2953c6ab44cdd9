// Which reader a file goes to, and the messages of the files that none can read.

#include "files/codec/item_file_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "bitmap_fixture.h"
#include "png_writer.h"
#include "raster/exceptions.h"

namespace {

// A decoder that records what it was given and yields a 1x1 picture of its own colour.
struct RecordingDecoder {
    // Shared by every decoder of a test, so each test clears it before a read and compares it
    // after, to learn what the chosen decoder was handed.
    std::vector<std::uint8_t>* seen;
    // Tells which decoder ran; the cases at 45 give the order of PictureDecoders as icon (1),
    // metafile (2), then tiff (3).
    TColor32 color;
    void operator()(std::span<const std::uint8_t> content, TBitmap32& into) const {
        seen->assign(content.begin(), content.end());
        into.SetSize(1, 1);
        into.Bits()[0] = color;
    }
};

// Filler content of the given size that, per the tests below, neither the bitmap nor the PNG
// reader accepts; its size matters, since at 40 bytes an .ico read ends in "Stream read error"
// while 100 bytes reach the decoder.
std::vector<std::uint8_t> NotABitmap(std::size_t size) {
    std::vector<std::uint8_t> bytes(size, 0x11);
    bytes[0] = 0;  // an icon file begins 00 00 01 00
    return bytes;
}

// The pixel bytes are stored blue, green, red, so the picture reads back as Color32(0x10, 0x20,
// 0x30) at 131.
std::vector<std::uint8_t> OnePixelBitmap() {
    BitmapFields fields;
    fields.pixels = {0x30, 0x20, 0x10, 0};
    return BuildBitmapFile(fields);
}

TEST(ItemFileReader, ChoosesTheDecoderByExtensionAndPassesTheWholeContent) {
    TempFolder folder;
    std::vector<std::uint8_t> seen;
    const PictureDecoders decoders{RecordingDecoder{&seen, 1}, RecordingDecoder{&seen, 2},
                                   RecordingDecoder{&seen, 3}};
    const auto content = NotABitmap(300);
    // Upper and mixed case map to the same decoder, and in "x.bmp.tif" only the last extension
    // counts.
    const std::pair<const char*, TColor32> cases[] = {{"a.ico", 1},    {"a.ICO", 1}, {"a.wmf", 2},
                                                      {"a.Emf", 2},    {"a.tif", 3}, {"a.TIFF", 3},
                                                      {"x.bmp.tif", 3}};
    for (const auto& [name, color] : cases) {
        seen.clear();
        const TBitmap32 bitmap = ReadItemFile(folder.Write(name, content), decoders);
        EXPECT_EQ(bitmap.Pixel(0, 0), color) << name;
        // The decoder gets every byte of the file, all 300 here, not just a header.
        EXPECT_EQ(seen, content) << name;
    }
}

TEST(ItemFileReader, MessagesForFilesNoReaderTakes) {
    TempFolder folder;
    // Only the icon decoder is given; the empty metafile and tiff decoders make those kinds count
    // as unknown.
    const PictureDecoders decoders{RecordingDecoder{nullptr, 0}, {}, {}};
    const auto icon = NotABitmap(100);
    const struct {
        const char* name;
        std::vector<std::uint8_t> content;
        const char* message;
    } cases[] = {
        {"short.ico", NotABitmap(40), "Stream read error"},
        {"short.bmp", Truncated(OnePixelBitmap(), 53), "Stream read error"},
        {"empty.png", {}, "Stream read error"},
        {"icon.bmp", icon, "Bitmap image is not valid"},
        {"icon.BMP", icon, "Bitmap image is not valid"},
        {"icon.png", icon, "PNG image is not valid"},
        {"picture.gif", icon, "Unknown picture file extension (.gif)"},
        {"picture.GIF", icon, "Unknown picture file extension (.GIF)"},
        {"nodot", icon, "Unknown picture file extension (.)"},
        {"trailingdot.", icon, "Unknown picture file extension (.)"},
        // No decoder for metafiles here: the kind is as unknown as gif.
        {"drawing.wmf", icon, "Unknown picture file extension (.wmf)"},
    };
    // "nodot" and "trailingdot." both report the empty extension as "(.)".
    for (const auto& c : cases) {
        EXPECT_EQ(FailureOf([&] { ReadItemFile(folder.Write(c.name, c.content), decoders); }),
                  c.message)
            << c.name;
    }
}

// The list the open dialog offers names no kind that would not be read.
TEST(ItemFileReader, EveryListedExtensionHasAReader) {
    TempFolder folder;
    std::vector<std::uint8_t> seen;
    const PictureDecoders decoders{RecordingDecoder{&seen, 1}, RecordingDecoder{&seen, 2},
                                   RecordingDecoder{&seen, 3}};
    for (const std::string_view extension : PictureExtensions) {
        const std::string name = folder.Write("item." + std::string(extension), NotABitmap(100));
        // Only the unknown-extension message is ruled out: the filler content may still fail in
        // the decoder's own way.
        EXPECT_EQ(FailureOf([&] { ReadItemFile(name, decoders); }).find("Unknown picture"),
                  std::string::npos)
            << extension;
    }
}

TEST(ItemFileReader, TheExtensionIsTakenFromTheLastPathComponentOnly) {
    TempFolder folder;
    // A directory whose name has an extension; the file inside it has none, so its read must
    // report "(.)" rather than reach the icon decoder.
    ASSERT_EQ(mkdir((folder.Path() + "/pics.ico").c_str(), 0777), 0);
    const std::string name = folder.Path() + "/pics.ico/item";
    std::vector<std::uint8_t> seen;
    const PictureDecoders decoders{RecordingDecoder{&seen, 1}, {}, {}};
    folder.Write("pics.ico/item", NotABitmap(60));
    EXPECT_EQ(FailureOf([&] { ReadItemFile(name, decoders); }),
              "Unknown picture file extension (.)");
}

// PNG is read by the codec itself, with no decoder given.
TEST(ItemFileReader, PngFilesAreReadByTheirExtension) {
    TempFolder folder;
    PngFields fields;
    fields.width = 2;
    fields.samples = {10, 20, 30, 40, 50, 60, 70, 80};
    const std::vector<std::uint8_t> png = BuildPngFile(fields);
    for (const char* name : {"item.png", "item.PNG", "item.bmp.Png"}) {
        // Both entry points read PNG without any decoder, whatever the case of the extension or
        // earlier dots in the name.
        for (const auto read : {ReadItemFile, ReadPictureByExtension}) {
            const TBitmap32 bitmap = read(folder.Write(name, png), {});
            ASSERT_EQ(bitmap.Width(), 2) << name;
            EXPECT_EQ(bitmap.Pixel(1, 0), Color32(50, 60, 70, 80)) << name;
        }
    }
    // PNG content under a .bmp name is not recognised by its content: the name's bitmap reader
    // rejects it.
    EXPECT_EQ(FailureOf([&] { ReadItemFile(folder.Write("item.bmp", png), {}); }),
              "Bitmap image is not valid");
}

TEST(ItemFileReader, ABitmapIsReadAsSuchWhateverItsName) {
    TempFolder folder;
    // ReadItemFile recognises bitmap content even under a .png name, unlike ReadPictureByExtension
    // at 149.
    const TBitmap32 bitmap = ReadItemFile(folder.Write("item.png", OnePixelBitmap()), {});
    EXPECT_EQ(bitmap.Pixel(0, 0), Color32(0x10, 0x20, 0x30));
}

// The picture panel's reading: the extension alone decides, the content only where it must be
// a bitmap.
TEST(ItemFileReader, ReadingByExtensionTrustsTheNameAlone) {
    TempFolder folder;
    std::vector<std::uint8_t> seen;
    const PictureDecoders decoders{RecordingDecoder{&seen, 1}, {}, {}};
    // Valid one-pixel bitmap content, shared by the rows whose outcome depends on the name alone.
    const auto bitmap = OnePixelBitmap();
    const struct {
        const char* name;
        std::vector<std::uint8_t> content;
        const char* outcome;
    } cases[] = {
        {"item.bmp", bitmap, "no failure"},
        {"item.BMP", bitmap, "no failure"},
        {"item.txt", bitmap, "Unknown picture file extension (.txt)"},
        {"bitmap.png", bitmap, "PNG image is not valid"},
        {"bitmap.ico", bitmap, "no failure"},  // handed to the icon decoder
        {"icon.bmp", NotABitmap(100), "Bitmap image is not valid"},
        {"empty.bmp", {}, "Bitmap image is not valid"},
    };
    for (const auto& c : cases) {
        seen.clear();
        EXPECT_EQ(
            FailureOf([&] { ReadPictureByExtension(folder.Write(c.name, c.content), decoders); }),
            c.outcome)
            << c.name;
        // Only bitmap.ico reaches a decoder; every other row either reads a bitmap or PNG itself
        // or fails before decoding.
        EXPECT_EQ(!seen.empty(), std::string(c.name) == "bitmap.ico") << c.name;
    }
}

TEST(ItemFileReader, FilesThatCannotBeOpenedNameTheFileAndTheSystemReason) {
    TempFolder folder;
    // The message quotes the path, then appends the system's text for the failure.
    const std::string missing = folder.Path() + "/missing.bmp";
    EXPECT_EQ(FailureOf([&] { ReadItemFile(missing, {}); }),
              "Cannot open file \"" + missing + "\". No such file or directory");
    EXPECT_EQ(FailureOf([&] { ReadItemFile(folder.Path(), {}); }),
              "Cannot open file \"" + folder.Path() + "\". Is a directory");
    const std::string fifo = folder.Path() + "/pipe.bmp";
    // A named pipe passes the open check of a missing file yet is still refused, with "Invalid
    // argument".
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(FailureOf([&] { ReadItemFile(fifo, {}); }),
              "Cannot open file \"" + fifo + "\". Invalid argument");
}

TEST(ItemFileReader, OtherKindsLargerThanTheCapAreRefusedBeforeTheyAreRead) {
    TempFolder folder;
    const std::string name = folder.Write("huge.tif", NotABitmap(100));
    // Grows the file to one byte past 256 MiB (268435457 bytes) without writing data, so the size
    // alone triggers the refusal.
    ASSERT_EQ(truncate(name.c_str(), (std::int64_t{256} << 20) + 1), 0);  // sparse
    std::vector<std::uint8_t> seen;
    const PictureDecoders decoders{{}, {}, RecordingDecoder{&seen, 3}};
    EXPECT_EQ(FailureOf([&] { ReadItemFile(name, decoders); }), "Can't allocate the DIB handle");
    // The tiff decoder was never called, so the oversized content was refused before being read.
    EXPECT_TRUE(seen.empty());
}

}  // namespace
