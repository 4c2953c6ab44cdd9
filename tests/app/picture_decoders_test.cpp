// The icon, metafile and TIFF decoders on fixtures built in code: pixels where the rules make them
// exact, the messages for content that cannot be read, and the size limits.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/picture_decoder_fixture.h"
#include "codec/bitmap_fixture.h"
#include "pictures/metafile_decoder.h"
#include "pictures/picture_decoders.h"
#include "raster/exceptions.h"

namespace {

using namespace picture_fixture;

// Replaces the four bytes at offset with value, low byte first as Put32 writes it; offset + 4 must
// lie inside bytes.
void Overwrite32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    Bytes field;
    Put32(field, value);
    std::copy(field.begin(), field.end(), bytes.begin() + offset);
}

// A TIFF header that announces a picture of width x height and holds no pixels.
Bytes TiffHeader(std::uint32_t width, std::uint32_t height) {
    // Little-endian byte order, the TIFF marker 42, and the first directory right after this
    // 8-byte header.
    Bytes file{'I', 'I', 42, 0};
    Put32(file, 8);
    // Width, height, 8 bits a sample, no compression, a one-channel image, strip offset 200 (past
    // the file's end, so no pixels), one strip of height rows and width bytes.
    const std::vector<std::pair<int, std::uint32_t>> entries = {
        {256, width}, {257, height}, {258, 8},      {259, 1},
        {262, 1},     {273, 200},    {278, height}, {279, width}};
    // The entry count, then each entry as tag, type, count 1 and the value itself.
    Put16(file, entries.size());
    for (const auto& [tag, value] : entries) {
        Put16(file, tag);
        Put16(file, 4);  // LONG
        Put32(file, 1);
        Put32(file, value);
    }
    // No further directory.
    Put32(file, 0);
    return file;
}

// Decodes into a scratch bitmap and returns the thrown message, or "no failure" when the decoder
// accepts the content, so an expectation shows which happened.
std::string MessageOf(const PictureDecoder& decoder, const Bytes& content) {
    TBitmap32 bitmap;
    try {
        decoder(content, bitmap);
    } catch (const Exception& error) {
        return error.what();
    }
    return "no failure";
}

// Opaque red, and white with zero alpha: the pixel the metafile and clear-icon tests expect
// wherever nothing was drawn.
constexpr TColor32 Red = 0xFFFF0000;
constexpr TColor32 NoneOverWhite = 0x00FFFFFF;

}  // namespace

// Half-transparent red and opaque green come back unchanged; the fully clear pixel comes back as
// zero, its colour dropped.
TEST(IconDecoder, KeepsTheIconsOwnTransparencyWithClearPixelsBlack) {
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, 0x80FF0000);
    image.setPixel(1, 0, 0x00123456);
    image.setPixel(2, 0, 0xFF00FF00);
    TBitmap32 bitmap;
    QtPictureDecoders().Icon(Written(image, "ico"), bitmap);
    ASSERT_EQ(bitmap.Width(), 3);
    ASSERT_EQ(bitmap.Height(), 1);
    EXPECT_EQ(bitmap.Pixel(0, 0), 0x80FF0000u);
    EXPECT_EQ(bitmap.Pixel(1, 0), 0x00000000u);
    EXPECT_EQ(bitmap.Pixel(2, 0), 0xFF00FF00u);
}

// Unlike the mixed icon above, every pixel here is clear, and each comes back as clear white
// rather than zero.
TEST(IconDecoder, AnIconWithNothingVisibleGoesThroughTheWhiteAndRedTest) {
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(0x00336699);
    TBitmap32 bitmap;
    QtPictureDecoders().Icon(Written(image, "ico"), bitmap);
    ASSERT_EQ(bitmap.Width(), 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) EXPECT_EQ(bitmap.Pixel(x, y), NoneOverWhite);
    }
}

// Builds a two-image icon from two one-image files: a 6-byte header with count 2, then each
// 16-byte entry's first 12 bytes with a new data offset. The small image's data starts at 38 (6 +
// 2 × 16), the large one's right after it.
TEST(IconDecoder, ChoosesTheLargestImageOfSeveral) {
    QImage small(8, 8, QImage::Format_ARGB32);
    small.fill(0xFF0000FF);
    QImage large(16, 16, QImage::Format_ARGB32);
    large.fill(0xFF00FF00);
    const Bytes first = Written(small, "ico");
    const Bytes second = Written(large, "ico");
    // Two one-image icons joined under one directory: the small image first.
    constexpr std::size_t Directory = 6, Entry = 16;
    Bytes joined{0, 0, 1, 0, 2, 0};
    const std::size_t dataStart = Directory + 2 * Entry;
    const std::size_t firstData = first.size() - Directory - Entry;
    joined.insert(joined.end(), first.begin() + Directory, first.begin() + Directory + 12);
    Put32(joined, dataStart);
    joined.insert(joined.end(), second.begin() + Directory, second.begin() + Directory + 12);
    Put32(joined, dataStart + firstData);
    joined.insert(joined.end(), first.begin() + Directory + Entry, first.end());
    joined.insert(joined.end(), second.begin() + Directory + Entry, second.end());

    TBitmap32 bitmap;
    QtPictureDecoders().Icon(joined, bitmap);
    EXPECT_EQ(bitmap.Width(), 16);
    EXPECT_EQ(bitmap.Pixel(5, 5), 0xFF00FF00u);
}

// Each case is 1/6 inch square (16 units at 96 an inch, 240 at 1440, or 423 hundredths of a
// millimetre), so 16 pixels at 96 an inch. The red rectangle spans 4 to 12, which holds (8, 8) and
// (5, 10); the corners lie outside it.
TEST(MetafileDecoder, DrawsByTheWhiteAndRedTestAtTheSizeIn96thsOfAnInch) {
    struct Case {
        const char* Name;
        Bytes Content;
    };
    const std::vector<Case> cases = {
        {"placeable WMF, 96 units per inch", PlaceableWmf(16, 96)},
        {"placeable WMF, 1440 units per inch", PlaceableWmf(240, 1440)},
        {"EMF", Emf()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TBitmap32 bitmap;
        QtPictureDecoders().Metafile(c.Content, bitmap);
        ASSERT_EQ(bitmap.Width(), 16);
        ASSERT_EQ(bitmap.Height(), 16);
        EXPECT_EQ(bitmap.Pixel(8, 8), Red);
        EXPECT_EQ(bitmap.Pixel(5, 10), Red);
        for (auto [x, y] : {std::pair{0, 0}, {1, 14}, {15, 15}, {14, 1}}) {
            EXPECT_EQ(bitmap.Pixel(x, y), NoneOverWhite) << x << "," << y;
        }
    }
}

// Dropping the 22-byte placeable header (key, six 16-bit fields, a reserved word and checksum)
// leaves a metafile with no size of its own, so only its middle and a clear corner are checked.
TEST(MetafileDecoder, AStandardWmfTakesTheSizeOfWhatItDraws) {
    const Bytes placeable = PlaceableWmf(16, 96);
    TBitmap32 bitmap;
    QtPictureDecoders().Metafile(Bytes(placeable.begin() + 22, placeable.end()), bitmap);
    ASSERT_GT(bitmap.Width(), 2);
    ASSERT_GT(bitmap.Height(), 2);
    EXPECT_EQ(bitmap.Pixel(bitmap.Width() / 2, bitmap.Height() / 2), Red);
    EXPECT_EQ(AlphaComponent(bitmap.Pixel(0, 0)), 0);
}

TEST(MetafileDecoder, RefusesContentThatIsNoDrawableMetafile) {
    Bytes truncatedWmf = PlaceableWmf(16, 96);
    truncatedWmf.resize(40);
    Bytes badDescription = Emf();
    Overwrite32(badDescription, 64, 0x40000000);  // description runs far past the header
    Overwrite32(badDescription, 68, 88);
    Bytes recordPastTheEnd = Emf();
    // Makes the first record claim far more bytes than the file holds.
    Overwrite32(recordPastTheEnd, 92, 0x7FFFFFF0);
    Bytes noSize = PlaceableWmf(16, 0);
    Bytes headerAlone = Emf();
    // Keeps only the 88-byte header, so no records follow.
    headerAlone.resize(88);
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"text", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'm', 'e', 't', 'a', 'f', 'i', 'l', 'e'}},
        {"WMF cut short", truncatedWmf},
        {"placeable WMF with 0 units per inch", noSize},
        {"EMF description beyond its header", badDescription},
        {"EMF record beyond the end", recordPastTheEnd},
        {"EMF header alone", headerAlone},
    };
    // Every kind of bad content must give this one message.
    for (const auto& [name, content] : cases) {
        EXPECT_EQ(MessageOf(QtPictureDecoders().Metafile, content), "Metafile is not valid")
            << name;
    }
}

// Each picture declares a size past the bitmap limits; the TIFF holds no pixels, so its refusal
// can rest only on the declared size. The WMF is 32767 units at 1 an inch, over three million
// pixels at 96.
TEST(PictureDecoders, RefusePicturesBeyondTheBitmapLimitsBeforeDrawingThem) {
    const std::vector<std::pair<const char*, std::pair<PictureDecoder, Bytes>>> cases = {
        {"WMF 32767 inches square", {QtPictureDecoders().Metafile, PlaceableWmf(32767, 1)}},
        {"EMF 10 metres square", {QtPictureDecoders().Metafile, Emf(1000000)}},
        {"TIFF 100000 pixels square", {QtPictureDecoders().Tiff, TiffHeader(100000, 100000)}},
    };
    for (const auto& [name, decoderAndContent] : cases) {
        EXPECT_EQ(MessageOf(decoderAndContent.first, decoderAndContent.second),
                  EOutOfResources().what())
            << name;
    }
}

// The opaque pixel keeps its colour and the clear one comes back opaque white, so the result has
// no transparency.
TEST(TiffDecoder, DrawsOntoOpaqueWhite) {
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, 0xFF123456);
    image.setPixel(1, 0, 0x00123456);
    TBitmap32 bitmap;
    QtPictureDecoders().Tiff(Written(image, "tiff"), bitmap);
    ASSERT_EQ(bitmap.Width(), 2);
    EXPECT_EQ(bitmap.Pixel(0, 0), 0xFF123456u);
    EXPECT_EQ(bitmap.Pixel(1, 0), 0xFFFFFFFFu);
}

// A hundred repeated bytes that no decoder reads; each kind throws its own message.
TEST(PictureDecoders, UnreadableContentGivesEachKindsMessage) {
    const Bytes garbage(100, 0xA5);
    EXPECT_EQ(MessageOf(QtPictureDecoders().Icon, garbage), "Icon image is not valid");
    EXPECT_EQ(MessageOf(QtPictureDecoders().Tiff, garbage), "Unable to read image data");
}

// Where the pixel offset points inside the colour table, the table is still read in full right
// after the header, as Qt's own reader of the format reads it: 0x11 bytes there make index 1
// grey 17.
TEST(BitmapDecoder, ReadsAColourTableThatThePixelsOverlapAsQtDoes) {
    const std::vector<std::uint8_t> file = BuildBitmapFile([] {
        BitmapFields fields = MakeFields(4, 2, 4, std::vector<std::uint8_t>(80, 0x11));
        // 14 + 40 is just past the file header and the 40-byte info header, so the pixels start
        // where the colour table starts.
        fields.pixelOffset = 14 + 40;
        return fields;
    }());
    QImage byQt;
    ASSERT_TRUE(byQt.loadFromData(file.data(), static_cast<int>(file.size()), "BMP"));
    // Each pixel must match Qt's reading and be opaque grey 17.
    const TBitmap32 ours = DecodeBytes(file);
    ASSERT_EQ(ours.Width(), byQt.width());
    ASSERT_EQ(ours.Height(), byQt.height());
    for (int y = 0; y < ours.Height(); ++y) {
        for (int x = 0; x < ours.Width(); ++x) {
            EXPECT_EQ(ours.Pixel(x, y), byQt.pixel(x, y)) << x << "," << y;
            EXPECT_EQ(ours.Pixel(x, y), 0xFF111111u);
        }
    }
}

// The reader runs apart from the program: one that crashes, hangs, or stops short costs only the
// picture, and its word that memory could not be had is the program's message for that.
TEST(MetafileDecoder, AReaderThatCrashesOrHangsCostsOnlyThePicture) {
    // Each reader is a shell script written to a temporary folder and made executable, then handed
    // to the decoder with a 300 ms limit on its run.
    const TempFolder folder;
    const auto reader = [&](const std::string& name, const std::string& script) {
        const std::string path = folder.Write(name, {script.begin(), script.end()});
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    };
    // The crash, the 60-second sleep past the limit, eight bytes of output then an exit, and a
    // path that names no file all give the invalid-metafile message; exit status 2 gives the
    // out-of-resources one.
    const std::pair<std::string, std::string> cases[] = {
        {reader("crashes", "#!/bin/sh\nkill -SEGV $$\n"), "Metafile is not valid"},
        {reader("hangs", "#!/bin/sh\nexec sleep 60\n"), "Metafile is not valid"},
        {reader("stops-short", "#!/bin/sh\nprintf '\\001\\0\\0\\0\\001\\0\\0\\0'\n"),
         "Metafile is not valid"},
        {folder.Path() + "/missing", "Metafile is not valid"},
        {reader("out-of-memory", "#!/bin/sh\nexit 2\n"), EOutOfResources().what()},
    };
    // Every reader is given the same valid 16-unit metafile, so only the reader's behaviour
    // decides the message.
    for (const auto& [path, message] : cases) {
        EXPECT_EQ(
            MessageOf(MetafileDecoder(path, std::chrono::milliseconds(300)), PlaceableWmf(16, 96)),
            message)
            << path;
    }
}
