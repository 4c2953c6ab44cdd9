// The export without the window, run from the command line: its messages, and the list running
// on past failing lines. Plain C++ (bitmaps only), so that the whole export, from the list's
// parser to the safe write, also runs under the sanitizers.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "codec/bitmap_fixture.h"
#include "command_line/export_command.h"

namespace {

// A 24-bit bitmap file of width x height pixels in colours that cycle through both key ranges
// and ordinary colours.
std::vector<std::uint8_t> ItemFile(int width, int height) {
    static const std::uint8_t levels[] = {0, 7, 8, 128, 247, 248, 255, 60, 200};
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rowBytes) * height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                pixels[y * rowBytes + x * 3 + c] = levels[(x * 7 + y * 3 + c) % std::size(levels)];
            }
        }
    }
    return BuildBitmapFile(MakeFields(width, height, 24, pixels));
}

std::vector<std::uint8_t> Text(const std::string& text) {
    return {text.begin(), text.end()};
}

class ExportRunTest : public ::testing::Test {
  protected:
    std::string Export(const std::string& item, int x, int y, bool transparent = false) {
        const std::string fileName = Folder.Path() + "/single.bmp";
        std::ostringstream errors;
        EXPECT_EQ(RunExport({item, x, y, fileName, transparent}, Decoders, errors), 0)
            << errors.str();
        return fileName;
    }

    TempFolder Folder;
    const PictureDecoders Decoders{};
};

TEST_F(ExportRunTest, FailuresGiveTheWindowsMessages) {
    const std::string missing = Folder.Path() + "/missing.bmp";
    const std::string broken = Folder.Write("broken.bmp", std::vector<std::uint8_t>(60, 'x'));
    const std::string item = Folder.Write("item.bmp", ItemFile(8, 8));
    const struct {
        ExportRequest request;
        std::string message;
    } cases[] = {
        {{missing, 0, 0, Folder.Path() + "/o.bmp"},
         "Cannot open file \"" + missing + "\". No such file or directory.\n"},
        {{broken, 0, 0, Folder.Path() + "/o.bmp"}, "Bitmap image is not valid.\n"},
        {{item, 0, 0, Folder.Path() + "/no/o.bmp"},
         "Cannot create file \"" + Folder.Path() + "/no/o.bmp\". No such file or directory.\n"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        EXPECT_EQ(RunExport(c.request, Decoders, out), 1);
        EXPECT_EQ(out.str(), c.message);
    }
    EXPECT_FALSE(std::filesystem::exists(Folder.Path() + "/o.bmp"));
}

// An item that another program saves while the export reads it is read again, so that the export
// holds the picture as saved, never a mix; one that changes at every read fails as a short file
// does, and nothing is written.
TEST_F(ExportRunTest, AnItemSavedWhileItIsReadIsReadAgain) {
    const std::string item = Folder.Path() + "/item.ico";
    // Each save a whole new file of another length, its first byte telling which save it is.
    const auto save = [&](std::uint8_t version) {
        const std::string fresh =
            Folder.Write("fresh.ico", std::vector<std::uint8_t>(80u + version, version));
        std::filesystem::rename(fresh, item);
    };
    int reads = 0;
    int savesWhileRead = 0;
    const PictureDecoders saving{[&](std::span<const std::uint8_t> content, TBitmap32& into) {
                                     if (reads++ < savesWhileRead)
                                         save(static_cast<std::uint8_t>(content[0] + 1));
                                     into.SetSize(1, 1);
                                     into.Bits()[0] =
                                         Color32(static_cast<std::uint8_t>(40 * content[0]), 0, 0);
                                 },
                                 {},
                                 {}};
    const std::string output = Folder.Path() + "/out.bmp";
    const auto exportedRed = [&] { return ReadWholeFile(output).at(54 + 2); };

    save(1);
    savesWhileRead = 1;
    std::ostringstream errors;
    EXPECT_EQ(RunExport({item, 0, 0, output}, saving, errors), 0) << errors.str();
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(exportedRed(), 80);

    reads = 0;
    savesWhileRead = 100;
    EXPECT_EQ(RunExport({item, 0, 0, output}, saving, errors), 1);
    EXPECT_EQ(errors.str(), "Stream read error.\n");
    EXPECT_EQ(exportedRed(), 80);
}

class ExportListRunTest : public ExportRunTest {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(Folder.Path() + "/list/out");
        helm = Folder.Write("list/helm.bmp", ItemFile(30, 20));
        sword = Folder.Write("list/sword.bmp", ItemFile(10, 50));
        list = Folder.Write("list/items.txt", Text("# two items, a missing one and a broken line\n"
                                                   "helm.bmp 5 -3 out/helm.bmp\n"
                                                   "missing.bmp 0 0 out/missing.bmp\n"
                                                   "sword.bmp 400 0 out/sword.bmp\n"
                                                   "sword.bmp -2 7 out/sword.bmp\n"));
    }

    std::string helm, sword, list;
};

TEST_F(ExportListRunTest, RunsOnPastFailingLinesAndReportsEach) {
    std::ostringstream out;
    EXPECT_EQ(RunExportList(list, Decoders, out, false), 1);
    EXPECT_EQ(out.str(), list + ":3: Cannot open file \"" + Folder.Path() +
                             "/list/missing.bmp\". No such file or directory.\n" + list +
                             ":4: X and Y must be whole numbers from -300 to 300.\n");
    const std::vector<std::uint8_t> helmExport =
        ReadWholeFile(Folder.Path() + "/list/out/helm.bmp");
    EXPECT_EQ(helmExport.size(), 246534u);
    EXPECT_TRUE(helmExport == ReadWholeFile(Export(helm, 5, -3)));
    EXPECT_TRUE(ReadWholeFile(Folder.Path() + "/list/out/sword.bmp") ==
                ReadWholeFile(Export(sword, -2, 7)));
    EXPECT_FALSE(std::filesystem::exists(Folder.Path() + "/list/out/missing.bmp"));
}

TEST_F(ExportListRunTest, ShowsProgressOnlyWhenAsked) {
    std::ostringstream out;
    RunExportList(list, Decoders, out, true);
    EXPECT_EQ(out.str(),
              "\r1/4\r\033[K" + list + ":3: Cannot open file \"" + Folder.Path() +
                  "/list/missing.bmp\". No such file or directory.\n" + "\r1/4\r2/4\r\033[K" +
                  list + ":4: X and Y must be whole numbers from -300 to 300.\n\r2/4\r3/4\r4/4\n");

    const std::string good = Folder.Write("list/good.txt", Text("helm.bmp 0 0 out/a.bmp\n"));
    std::ostringstream quiet;
    EXPECT_EQ(RunExportList(good, Decoders, quiet, false), 0);
    EXPECT_EQ(quiet.str(), "");
}

// A fifth field draws its line in transparent mode, as --transparent draws every line.
TEST_F(ExportListRunTest, TransparentLinesExportAsTransparentModeSaves) {
    // White, which blend mode keys out and transparent mode draws, beside a plain colour.
    const std::string item =
        Folder.Write("list/white.bmp",
                     BuildBitmapFile(MakeFields(2, 1, 24, {255, 255, 255, 40, 90, 160, 0, 0})));
    const std::string mixed =
        Folder.Write("list/mixed.txt", Text("white.bmp 5 3 out/blend.bmp\n"
                                            "white.bmp 5 3 out/transparent.bmp transparent\n"));
    std::ostringstream out;
    EXPECT_EQ(RunExportList(mixed, Decoders, out, false), 0) << out.str();
    const std::vector<std::uint8_t> blend = ReadWholeFile(Export(item, 5, 3));
    EXPECT_TRUE(ReadWholeFile(Folder.Path() + "/list/out/blend.bmp") == blend);
    const std::vector<std::uint8_t> transparent = ReadWholeFile(Export(item, 5, 3, true));
    EXPECT_FALSE(blend == transparent);
    EXPECT_TRUE(ReadWholeFile(Folder.Path() + "/list/out/transparent.bmp") == transparent);

    EXPECT_EQ(RunExportList(mixed, Decoders, out, false, true), 0) << out.str();
    EXPECT_TRUE(ReadWholeFile(Folder.Path() + "/list/out/blend.bmp") == transparent);
}

TEST_F(ExportListRunTest, AListThatCannotBeReadIsOneFailure) {
    std::ostringstream out;
    EXPECT_EQ(RunExportList(Folder.Path() + "/list", Decoders, out, false), 1);
    EXPECT_EQ(out.str(), "Cannot open file \"" + Folder.Path() + "/list\". Is a directory.\n");
}

}  // namespace
