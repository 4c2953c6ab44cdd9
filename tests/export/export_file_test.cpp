// What an export replaces without a copy: an earlier export, exactly as the writer writes it;
// anything else, whatever its size, is the user's and goes to the trash first.

#include "export/export_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "codec/bitmap_fixture.h"
#include "files/codec/bitmap_writer.h"

namespace {

TBitmap32 Opaque(int width, int height) {
    TBitmap32 picture(width, height);
    for (std::size_t i = 0; i < picture.PixelCount(); ++i) picture.Bits()[i] = 0xFF000000 | i * 97;
    return picture;
}

TEST(ExportFile, OnlyAnEarlierExportIsReplacedWithoutACopy) {
    const std::vector<std::uint8_t> exported = EncodeBitmapFile(Opaque(260, 237));
    const auto changed = [&](std::size_t at, std::vector<std::uint8_t> values) {
        std::vector<std::uint8_t> bytes = exported;
        std::copy(values.begin(), values.end(), bytes.begin() + at);
        return bytes;
    };
    std::vector<std::uint8_t> longer = exported;
    longer.push_back(0);
    // A picture of the frame's size drawn on a full frame, rows stored bottom first as most
    // programs store them.
    BitmapFields frame = MakeFields(260, 237, 32, {exported.begin() + 54, exported.end()});
    frame.pixelOffset = 54;
    const struct {
        const char* name;
        std::vector<std::uint8_t> old;
        bool kept;
    } cases[] = {
        {"an earlier export", exported, false},
        {"a 260 x 237 32-bit picture, rows bottom first", BuildBitmapFile(frame), true},
        {"an export with rows bottom first", changed(22, {237, 0, 0, 0}), true},
        {"an export but one pixel not opaque", changed(54 + 4 * 1000 + 3, {254}), true},
        {"an export but its resolution set", changed(38, {0x13, 0x0B}), true},
        {"an export's length, but no bitmap", changed(0, {'X'}), true},
        {"an export with a byte more", longer, true},
        {"a 32-bit bitmap of another size", EncodeBitmapFile(Opaque(237, 260)), true},
        {"an item picture", BuildBitmapFile(MakeFields(2, 2, 24, std::vector<std::uint8_t>(16))),
         true},
        {"an empty file", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsEarlierExport(c.old), !c.kept);
        const PrivateDataHome dataHome;
        TempFolder folder;
        const std::string name = folder.Write("item.bmp", c.old);
        WriteExportFile(Opaque(260, 237), name);
        EXPECT_EQ(ReadWholeFile(name), exported);
        if (!c.kept) {
            EXPECT_TRUE(dataHome.TrashedFiles().empty());
            continue;
        }
        EXPECT_EQ(ReadWholeFile(dataHome.Trash() + "/files/item.bmp"), c.old);
        EXPECT_EQ(dataHome.TrashInfos(), std::vector<std::string>{"item.bmp.trashinfo"});
        // Exporting to the same name again replaces an export: nothing more goes there.
        WriteExportFile(Opaque(300, 300), name);
        EXPECT_EQ(dataHome.TrashedFiles(), std::vector<std::string>{"item.bmp"});
    }
}

}  // namespace
