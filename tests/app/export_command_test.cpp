// The export without the window: its file equals, byte for byte, the one Save writes after the
// same load and moves.

#include <sstream>

#include "command_line/export_command.h"
#include "command_line/headless_pictures.h"
#include "export/item_export.h"
#include "item_fixture.h"

namespace {

struct ItemCase {
    const char* name;
    ItemPicture picture;
    int bitCount;
};

// Kinds and sizes: opaque and with alpha, smaller than the body and larger on either side.
const ItemCase Items[] = {
    {"Pattern24", Pattern(60, 40), 24},
    {"Alpha32",
     {41, 37, [](int x, int y) { return PatternPixel(x, y) ^ (x * 40u + y) << 24; }},
     32},
    {"Wide", Pattern(300, 30), 24},
    {"Tall", Pattern(20, 290), 24},
    {"Large", Pattern(301, 260), 24},
};

// The origin; inside; partly outside on each side; wholly outside.
const std::pair<int, int> Offsets[] = {{0, 0},   {13, 21},  {-7, -5},   {250, 0},
                                       {0, 230}, {261, 10}, {-300, 300}};

class CommandExportTest : public ItemTest {
  protected:
    std::string SaveInWindow(int trackBarPosition = 0) {
        form->TrackBar->SetPosition(trackBarPosition);
        const std::string fileName = Folder.Path() + "/window.bmp";
        AcceptNextDialog(fileName);
        Click(form->btnSave);
        return fileName;
    }

    std::string ExportWithoutWindow(const std::string& item, int x, int y) {
        const std::string fileName = Folder.Path() + "/command.bmp";
        EXPECT_EQ(RunExport({item, x, y, fileName}, pictures.Decoders(), errors), 0)
            << errors.str();
        return fileName;
    }

    const HeadlessPictures pictures;
    std::ostringstream errors;
};

TEST_F(CommandExportTest, WritesTheFileSaveWrites) {
    for (const ItemCase& item : Items) {
        const std::string itemFile =
            Write(std::string(item.name) + ".bmp", item.picture, item.bitCount);
        for (const auto& [x, y] : Offsets) {
            SCOPED_TRACE(std::string(item.name) + " at " + std::to_string(x) + "," +
                         std::to_string(y));
            Load(itemFile);
            MoveItem(x, y);
            const std::vector<std::uint8_t> window = ReadWholeFile(SaveInWindow());
            const std::vector<std::uint8_t> command =
                ReadWholeFile(ExportWithoutWindow(itemFile, x, y));
            ASSERT_EQ(window.size(), 246534u);
            EXPECT_TRUE(window == command);
        }
    }
    EXPECT_TRUE(Errors.empty());
}

TEST_F(CommandExportTest, IsFullyOpaqueWhateverTheWindowsFade) {
    const std::string itemFile = Write("item.bmp", Pattern(60, 40));
    Load(itemFile);
    MoveItem(3, -2);
    EXPECT_TRUE(ReadWholeFile(SaveInWindow(200)) ==
                ReadWholeFile(ExportWithoutWindow(itemFile, 3, -2)));
}

TEST_F(CommandExportTest, ReadsEveryKindTheWindowReads) {
    // The other kinds need Qt's decoders, which start on first use where no application runs;
    // here the test's application is used.
    const std::string icon = Folder.Path() + "/item.ico";
    QImage picture(24, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x) picture.setPixel(x, y, PatternPixel(x, y) | 0xFF000000);
    }
    ASSERT_TRUE(picture.save(QString::fromStdString(icon), "ico"));
    Load(icon);
    MoveItem(-4, 9);
    EXPECT_TRUE(ReadWholeFile(SaveInWindow()) == ReadWholeFile(ExportWithoutWindow(icon, -4, 9)));
}

}  // namespace
