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

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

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

    std::string ExportWithoutWindow(const std::string& item, int x, int y,
                                    bool transparent = false) {
        const std::string fileName = Folder.Path() + "/command.bmp";
        EXPECT_EQ(RunExport({item, x, y, fileName, transparent}, pictures.Decoders(), errors), 0)
            << errors.str();
        return fileName;
    }

    // Loads the item, moves it, switches the drawing mode as asked, and compares Save's file
    // with the command's.
    void ExpectCommandEqualsSave(const std::string& itemFile, int x, int y, bool transparent) {
        Load(itemFile);
        MoveItem(x, y);
        if (transparent) Click(form->btnBlend);
        const std::vector<std::uint8_t> window = ReadWholeFile(SaveInWindow());
        const std::vector<std::uint8_t> command =
            ReadWholeFile(ExportWithoutWindow(itemFile, x, y, transparent));
        ASSERT_EQ(window.size(), 246534u);
        EXPECT_TRUE(window == command);
    }

    const HeadlessPictures pictures;
    std::ostringstream errors;
};

TEST_F(CommandExportTest, WritesTheFileSaveWritesInEitherMode) {
    for (const ItemCase& item : Items) {
        const std::string itemFile =
            Write(std::string(item.name) + ".bmp", item.picture, item.bitCount);
        for (const auto& [x, y] : Offsets) {
            for (const bool transparent : {false, true}) {
                SCOPED_TRACE(std::string(item.name) + " at " + std::to_string(x) + "," +
                             std::to_string(y) + (transparent ? ", transparent" : ""));
                ExpectCommandEqualsSave(itemFile, x, y, transparent);
            }
        }
    }
    EXPECT_TRUE(Errors.empty());
}

// PNG pixels of every alpha, colours behind alpha 0 and fully transparent black among them.
TEST_F(CommandExportTest, ReadsPngItemsAsTheWindowDoes) {
    const std::string png = Folder.Path() + "/item.png";
    QImage picture(33, 21, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const std::uint32_t alphas[] = {0, 255, 1, 128, 254};
            const TColor32 colour = (x + y) % 9 == 0 ? 0 : PatternPixel(x, y);
            picture.setPixel(x, y, Rgb(colour) | alphas[(x * 3 + y) % 5] << 24);
        }
    }
    ASSERT_TRUE(picture.save(QString::fromStdString(png), "png"));
    for (const bool transparent : {false, true}) {
        SCOPED_TRACE(transparent ? "transparent" : "blend");
        ExpectCommandEqualsSave(png, 6, -4, transparent);
    }
    EXPECT_TRUE(Errors.empty());
}

// The pixels stay as read, invisible by the blend rules; the command says so and succeeds.
TEST_F(CommandExportTest, WarnsOfAnItemWhoseAlphaIsZeroThroughout) {
    const std::string item =
        Write("ghost.bmp",
              {12, 9, [](int x, int y) { return Rgb(PatternPixel(x, y)) | 0x01000000; }}, 32);
    std::vector<std::uint8_t> ghost = ReadWholeFile(item);
    for (std::size_t i = 54 + 3; i < ghost.size(); i += 4) ghost[i] = 0;  // alpha 0 throughout
    Folder.Write("ghost.bmp", ghost);
    const std::string warning =
        "warning: " + item +
        ": every pixel's alpha is 0, so the item is invisible and the export is black "
        "(transparent mode draws it)\n";

    std::ostringstream out;
    const std::string output = Folder.Path() + "/out.bmp";
    EXPECT_EQ(RunExport({item, 2, 3, output}, pictures.Decoders(), out), 0);
    EXPECT_EQ(out.str(), warning);
    ExpectCommandEqualsSave(item, 2, 3, false);
    EXPECT_TRUE(ReadWholeFile(output) == ReadWholeFile(Folder.Path() + "/window.bmp"));

    // Drawn in transparent mode, the same pixels show, and nothing is said.
    std::ostringstream quiet;
    EXPECT_EQ(RunExport({item, 2, 3, output, true}, pictures.Decoders(), quiet), 0);
    EXPECT_EQ(quiet.str(), "");

    const std::string list = Folder.Write("list.txt", Bytes("ghost.bmp 0 0 o.bmp\n"));
    std::ostringstream listed;
    EXPECT_EQ(RunExportList(list, pictures.Decoders(), listed, false), 0);
    EXPECT_EQ(listed.str(), list + ":1: " + warning);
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
