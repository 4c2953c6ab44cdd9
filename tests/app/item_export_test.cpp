// Exporting the fitted item: the file's layout, its pixels, the proposal, and failed writes.

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <optional>

#include "item_fixture.h"

namespace {

// Reads a little-endian field of size bytes from at, last byte first, shifting each into the low
// end: bytes 0x36, 0x00 with size 2 give 54. bytes.at throws if the field runs past the end.
std::uint32_t Field(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes.at(at + i);
    return value;
}

// The exported pixels as the file lays them out: top row first, blue, green, red, alpha.
TBitmap32 ExportedPixels(const std::vector<std::uint8_t>& bytes) {
    TBitmap32 pixels(ExportWidth, ExportHeight);
    // A wrong size is reported as a non-fatal failure and the unfilled bitmap is returned, so the
    // caller's comparison still runs.
    if (bytes.size() != ExportFileSize) {
        ADD_FAILURE() << "the file holds " << bytes.size() << " bytes";
        return pixels;
    }
    for (int y = 0; y < ExportHeight; ++y) {
        for (int x = 0; x < ExportWidth; ++x) {
            // Pixel (x, y) starts at 54 + 4 * (y * ExportWidth + x), computed in size_t. With the
            // header's width of 260, pixel (2, 1) starts at 54 + 4 * 262 = 1102.
            pixels.ScanLine(y)[x] = Field(bytes, 54 + 4 * (std::size_t(y) * ExportWidth + x), 4);
        }
    }
    return pixels;
}

// The item on opaque black at its offset: keyed pixels left out in blend mode, every pixel
// drawn in transparent mode.
std::function<TColor32(int, int)> ItemOnBlack(const ItemPicture& item, int offsetX, int offsetY,
                                              TDrawMode mode) {
    // Maps an export pixel to item coordinates by subtracting the offset: with offset (-20, 10),
    // export (0, 10) reads item (20, 0). Outside the item, and for keyed pixels in blend mode, the
    // expectation is opaque black; otherwise the item colour with its alpha forced to 255.
    return [=](int x, int y) {
        const int ix = x - offsetX, iy = y - offsetY;
        if (ix < 0 || ix >= item.Width || iy < 0 || iy >= item.Height) return Color32(0, 0, 0);
        const TColor32 pixel = item.Pixel(ix, iy);
        return mode == dmBlend && IsKeyColour(pixel) ? Color32(0, 0, 0) : pixel | 0xFF000000;
    };
}

class ExportTest : public ItemTest {
  protected:
    void Export(const std::string& fileName) {
        // The answer is queued before the click, since the fixture's runner takes answers in order
        // as each dialog opens.
        AcceptNextDialog(fileName);
        Click(form->btnSave);
    }

    // Magnifier shown, the chosen body in the view with black around it, the opacity back.
    void ExpectWindowPutBack(int trackBarPosition) {
        // The state expected after every export, whether it succeeded, was cancelled or failed:
        // magnifier visible and enabled, black view background, the group's chosen body in the
        // view, and the fade restored.
        EXPECT_TRUE(form->Image2->Visible());
        EXPECT_TRUE(form->Image2->Enabled());
        EXPECT_EQ(form->Image->Color(), clBlack);
        const TBitmap32& body = form->Bitmap32List->Bitmap(form->grpGump->ItemIndex());
        ExpectPixels(form->Image->Bitmap(), body.BoundsRect(),
                     [&](int x, int y) { return body.Pixel(x, y); });
        EXPECT_EQ(form->TrackBar->Position(), trackBarPosition);
        EXPECT_EQ(form->ItemLayer->Bitmap().MasterAlpha(), 255 - trackBarPosition);
    }

    // What the exports replace goes to this trash, not the user's.
    PrivateDataHome DataHome;
};

TEST_F(ExportTest, WritesTheHeaderFieldByField) {
    Load(Write("item.bmp", Pattern(30, 20)));
    const std::string fileName = Folder.Path() + "/out.bmp";
    Export(fileName);

    const std::vector<std::uint8_t> bytes = ReadWholeFile(fileName);
    ASSERT_EQ(bytes.size(), ExportFileSize);
    // The height field is also checked as raw bytes: 0x13, 0xFF, 0xFF, 0xFF is -237 in
    // little-endian two's complement, and a negative BMP height marks rows stored top row first.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 22, bytes.begin() + 26),
              (std::vector<std::uint8_t>{0x13, 0xFF, 0xFF, 0xFF}));
    struct Expected {
        std::size_t at;
        int size;
        std::uint32_t value;
    };
    // The BMP header: signature, file size 246534 = 54 + 246480, two reserved zeros, pixel data at
    // 54, a 40-byte info header, width 260, height -237, one plane, 32 bits, no compression, image
    // size 260 * 237 * 4 = 246480, then zero resolution and palette fields.
    for (const Expected& f : {Expected{0, 2, 0x4D42},
                              {2, 4, 246534},
                              {6, 2, 0},
                              {8, 2, 0},
                              {10, 4, 54},
                              {14, 4, 40},
                              {18, 4, 260},
                              {22, 4, 0xFFFFFF13},
                              {26, 2, 1},
                              {28, 2, 32},
                              {30, 4, 0},
                              {34, 4, 246480},
                              {38, 4, 0},
                              {42, 4, 0},
                              {46, 4, 0},
                              {50, 4, 0}}) {
        EXPECT_EQ(Field(bytes, f.at, f.size), f.value) << "at offset " << f.at;
    }
    EXPECT_TRUE(Errors.empty());
}

struct PlacementCase {
    const char* name;
    int width, height, offsetX, offsetY;
};

// Gives the case name to googletest's messages in place of the struct's bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

class ExportPlacementTest : public ExportTest,
                            public ::testing::WithParamInterface<PlacementCase> {};

// Each placement moves the item, exports and compares every pixel: parts beyond the 260 by 237
// export are clipped, so PartlyRight at x 230 keeps 30 of its 60 columns, and WhollyLeft and
// RightOfTheBody leave the file all black.
TEST_P(ExportPlacementTest, HoldsTheItemAloneOnBlackAtItsOffset) {
    const PlacementCase& c = GetParam();
    const ItemPicture item = Pattern(c.width, c.height);
    Load(Write("item.bmp", item));
    MoveItem(c.offsetX, c.offsetY);
    const std::string fileName = Folder.Path() + "/out.bmp";
    Export(fileName);

    ExpectPixels(ExportedPixels(ReadWholeFile(fileName)), {0, 0, ExportWidth, ExportHeight},
                 ItemOnBlack(item, c.offsetX, c.offsetY, dmBlend));
    EXPECT_TRUE(Errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Offsets, ExportPlacementTest,
                         ::testing::Values(PlacementCase{"AtTheOrigin", 60, 40, 0, 0},
                                           PlacementCase{"PartlyLeft", 60, 40, -20, 10},
                                           PlacementCase{"PartlyAbove", 60, 40, 10, -20},
                                           PlacementCase{"PartlyRight", 60, 40, 230, 10},
                                           PlacementCase{"PartlyBelow", 60, 40, 10, 220},
                                           PlacementCase{"WhollyLeft", 60, 40, -300, 0},
                                           PlacementCase{"RightOfTheBody", 40, 30, 261, 5},
                                           PlacementCase{"LargerThanTheBody", 300, 250, 0, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

// Body 2 and track bar 200 are set before exporting; the file still holds the item fully opaque on
// black, and afterwards master alpha is back to 255 - 200 = 55, with the view mixing the item at
// 55. The loaded picture's name becomes the export's.
TEST_F(ExportTest, HoldsFullOpacityAndPutsTheFadeBack) {
    const ItemPicture item = Pattern(150, 230);
    Load(Write("item.bmp", item));
    form->grpGump->SetItemIndex(2);
    form->TrackBar->SetPosition(200);
    const std::string fileName = Folder.Path() + "/out.bmp";
    Export(fileName);

    ExpectPixels(ExportedPixels(ReadWholeFile(fileName)), {0, 0, ExportWidth, ExportHeight},
                 ItemOnBlack(item, 0, 0, dmBlend));
    ExpectWindowPutBack(200);
    EXPECT_EQ(form->oPicture->FileName(), fileName);
    const TBitmap32& body = form->Bitmap32List->Bitmap(2);
    ExpectShown({0, 0, 150, 230}, [&](int x, int y) {
        const TColor32 pixel = item.Pixel(x, y);
        return IsKeyColour(pixel) ? Rgb(body.Pixel(x, y)) : Mix(pixel, body.Pixel(x, y), 55);
    });
}

// The click first switches the view to its colour background (Tag 1); the export still holds only
// item and black, and afterwards the body is shown on black while Tag stays 1.
TEST_F(ExportTest, FromTheColourBackgroundEndsWithTheBodyShownAndTheModeKept) {
    ClickView({100, 100});
    ASSERT_EQ(form->Image->Tag, 1);
    const ItemPicture item = Pattern(60, 40);
    Load(Write("item.bmp", item));
    const std::string fileName = Folder.Path() + "/out.bmp";
    Export(fileName);

    ExpectPixels(ExportedPixels(ReadWholeFile(fileName)), {0, 0, ExportWidth, ExportHeight},
                 ItemOnBlack(item, 0, 0, dmBlend));
    ExpectWindowPutBack(0);
    EXPECT_EQ(form->Image->Tag, 1);
}

// In transparent mode keyed pixels are written too, and the mode with its disabled track bar
// outlives the export.
TEST_F(ExportTest, InTransparentModeHoldsEveryItemPixel) {
    const ItemPicture item = Pattern(60, 40);
    Load(Write("item.bmp", item));
    MoveItem(7, 9);
    Click(form->btnBlend);
    const std::string fileName = Folder.Path() + "/out.bmp";
    Export(fileName);

    ExpectPixels(ExportedPixels(ReadWholeFile(fileName)), {0, 0, ExportWidth, ExportHeight},
                 ItemOnBlack(item, 7, 9, dmTransparent));
    EXPECT_EQ(form->btnBlend->Caption(), "Transparent");
    EXPECT_FALSE(form->TrackBar->Enabled());
}

TEST_F(ExportTest, ProposesTheItemFileAndThenTheLastExport) {
    const std::string itemFile = Write("item.bmp", Pattern(20, 10));
    Load(itemFile);
    std::filesystem::create_directory(Folder.Path() + "/sub");
    const std::string first = Folder.Path() + "/sub/first.bmp";
    Export(first);
    Export(Folder.Path() + "/second");

    // Dialog 0 is the load; dialog 1, the first Save, proposes the item file's folder and name,
    // and dialog 2 proposes those of the last export.
    ASSERT_EQ(DialogsShown.size(), 3u);
    EXPECT_TRUE(DialogsShown[1].Save);
    EXPECT_EQ(DialogsShown[1].InitialDir, Folder.Path());
    EXPECT_EQ(DialogsShown[1].FileName, "item.bmp");
    EXPECT_EQ(DialogsShown[2].InitialDir, Folder.Path() + "/sub");
    EXPECT_EQ(DialogsShown[2].FileName, "first.bmp");
    // A name typed without an extension is written as typed.
    EXPECT_EQ(form->oPicture->FileName(), Folder.Path() + "/second");
    // Both exports hold the same item at the same offset, so their bytes match.
    EXPECT_EQ(ReadWholeFile(Folder.Path() + "/second"), ReadWholeFile(first));
}

// The proposal accepted replaces the item picture, which the trash keeps; exporting again puts
// nothing more there.
TEST_F(ExportTest, TheReplacedItemPictureIsKeptInTheTrash) {
    const std::string itemFile = Write("item.bmp", Pattern(40, 30));
    const std::vector<std::uint8_t> picture = ReadWholeFile(itemFile);
    Load(itemFile);
    // The first export over the item file sends the picture to the trash; the second finds only an
    // export there, and the trash still holds one file with its one info entry.
    Export(itemFile);
    MoveItem(3, 4);
    Export(itemFile);

    EXPECT_TRUE(Errors.empty());
    EXPECT_EQ(ReadWholeFile(itemFile).size(), ExportFileSize);
    EXPECT_EQ(DataHome.TrashedFiles(), std::vector<std::string>{"item.bmp"});
    EXPECT_EQ(ReadWholeFile(DataHome.Trash() + "/files/item.bmp"), picture);
    EXPECT_EQ(DataHome.TrashInfos(), std::vector<std::string>{"item.bmp.trashinfo"});
}

// Files where users keep them: the export reaches the file the user means, every name of it
// sees the export, and the picture it replaced is in the trash.
TEST_F(ExportTest, ReachesTheFileBehindALinkUnderEveryNameAndInAReadOnlyFolder) {
    const ItemPicture item = Pattern(40, 30);
    Load(Write("item.bmp", item));
    const std::vector<std::uint8_t> old = ItemFileBytes(Pattern(10, 10));
    std::filesystem::create_directory(Folder.Path() + "/pictures");
    std::filesystem::create_directory(Folder.Path() + "/locked");

    struct Case {
        const char* name;
        std::string chosen;              // the name given to the dialog
        std::vector<std::string> names;  // every name that must show the export
    };
    const std::string target = Folder.Path() + "/pictures/sword.bmp";
    const std::string link = Folder.Path() + "/sword-link.bmp";
    const std::string second = Folder.Path() + "/pictures/sword-copy.bmp";
    const std::string locked = Folder.Path() + "/locked/sword.bmp";
    // A symbolic link must lead the export to its target and stay a link; a hard link must show
    // the export under both names, so both still share the written contents; a read-only folder
    // must still take the file.
    const Case cases[] = {
        {"link", link, {target}},
        {"hard link", target, {target, second}},
        {"read-only folder", locked, {locked}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an emptied trash and the old picture at both places, so the trash
        // check sees only this case's replaced file.
        std::filesystem::remove_all(DataHome.Trash());
        std::filesystem::remove(target);
        std::filesystem::remove(second);
        Folder.Write("pictures/sword.bmp", old);
        Folder.Write("locked/sword.bmp", old);
        if (c.chosen == link && !std::filesystem::is_symlink(link)) {
            // The link's relative target resolves against the link's own folder; made once, it
            // persists across cases.
            std::filesystem::create_symlink("pictures/sword.bmp", link);
        }
        if (c.names.size() == 2) std::filesystem::create_hard_link(target, second);
        ReadOnlyFolder readOnly(Folder.Path() + "/locked");
        // The read-only case is skipped when the folder could not be made read-only.
        if (c.chosen == locked && !readOnly.Made()) continue;

        Errors.clear();
        Export(c.chosen);
        EXPECT_TRUE(Errors.empty());
        for (const std::string& name : c.names) {
            ExpectPixels(ExportedPixels(ReadWholeFile(name)), {0, 0, ExportWidth, ExportHeight},
                         ItemOnBlack(item, 0, 0, dmBlend));
        }
        EXPECT_EQ(ReadWholeFile(DataHome.Trash() + "/files/sword.bmp"), old);
        EXPECT_EQ(form->oPicture->FileName(), c.chosen);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(link));
}

TEST_F(ExportTest, CancelChangesNothing) {
    Load(Write("item.bmp", Pattern(20, 10)));
    form->TrackBar->SetPosition(30);
    form->oPicture->SetFileName("/item.bmp");
    const ItemState before = StateOf(*form);
    CancelNextDialog();
    Click(form->btnSave);

    ASSERT_EQ(DialogsShown.size(), 2u);
    EXPECT_EQ(DialogsShown[1].InitialDir, "/");
    EXPECT_EQ(DialogsShown[1].FileName, "item.bmp");
    EXPECT_EQ(StateOf(*form), before);
    ExpectWindowPutBack(30);
    EXPECT_EQ(Folder.Names(), std::vector<std::string>{"item.bmp"});
}

TEST_F(ExportTest, TransparentModeAfterwardsReadsTheExportedFile) {
    Load(Write("item.bmp", Pattern(40, 30)));
    MoveItem(5, 5);
    const std::string fileName = Folder.Path() + "/out.bmp";
    Export(fileName);

    Click(form->btnBlend);
    const TBitmap32 exported = ExportedPixels(ReadWholeFile(fileName));
    ExpectPixels(form->ItemLayer->Bitmap(), exported.BoundsRect(),
                 [&](int x, int y) { return exported.Pixel(x, y); });
    EXPECT_EQ(form->ItemLayer->Location(), (TFloatRect{5, 5, 45, 35}));

    // Back in blend mode its black surroundings fall under the keys.
    Click(form->btnBlend);
    EXPECT_EQ(AlphaComponent(form->ItemLayer->Bitmap().Pixel(0, 0)), 0);
    MoveItem(5, 6);
    EXPECT_EQ(form->ItemLayer->Location(), (TFloatRect{5, 6, 265, 243}));
}

TEST_F(ExportTest, LeavesTheMagnifierBlank) {
    Load(Write("item.bmp", Pattern(40, 30)));
    MoveOverView({16, 11});
    Export(Folder.Path() + "/out.bmp");

    const TBitmap32 magnifier = form->Image2->Canvas().ReadPixels({0, 0, 100, 100});
    const TColor32 blank = Rgb(Color32(clBtnFace));
    ExpectPixels(
        magnifier, magnifier.BoundsRect(), [&](int, int) { return blank; }, 0x00FFFFFF);
}

// Writes fail part way once a file would grow past this size, as on a full disk.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        // SIGXFSZ is ignored so that a write past the limit fails with an error instead of ending
        // the process; the old handler and limit are kept for the destructor, and only the soft
        // limit changes.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

  private:
    rlimit previous_{};
    void (*previousHandler_)(int);
};

TEST_F(ExportTest, FailedWriteKeepsTheOldFileAndPutsTheWindowBack) {
    const std::string itemFile = Write("item.bmp", Pattern(40, 30));
    Load(itemFile);
    form->grpGump->SetItemIndex(1);
    form->TrackBar->SetPosition(200);
    std::filesystem::create_directory(Folder.Path() + "/folder");
    const std::vector<std::uint8_t> old(5000, 0xAB);
    const std::string oldFile = Folder.Write("old.bmp", old);

    struct Case {
        std::string name;
        std::string target;
        std::string shownStart;
        bool diskFull;
    };
    const std::string missing = Folder.Path() + "/missing/out.bmp";
    const std::string folder = Folder.Path() + "/folder";
    // A missing folder and a folder as target fail at creation; DiskFull fails part way, its
    // 4096-byte limit lying below the export's size.
    const Case cases[] = {
        {"MissingFolder", missing, "Cannot create file \"" + missing + "\". ", false},
        {"TargetIsAFolder", folder, "Cannot create file \"" + folder + "\". ", false},
        {"DiskFull", oldFile, "Stream write error.", true},
    };
    // Names are taken once before the cases, so any file left behind by a failed write shows as a
    // difference.
    const std::vector<std::string> names = Folder.Names();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Errors.clear();
        std::optional<FileSizeLimit> limit;
        if (c.diskFull) limit.emplace(4096);
        Export(c.target);
        // The limit is lifted right after the export, so reading the files and later cases are not
        // cut short.
        limit.reset();
        ASSERT_EQ(Errors.size(), 1u);
        EXPECT_EQ(Errors[0].Text.rfind(c.shownStart, 0), 0u) << Errors[0].Text;
        // After each failure the loaded name, the folder's contents, the old 5000-byte file, the
        // empty trash and the window state stay as before the export.
        EXPECT_EQ(form->oPicture->FileName(), itemFile);
        EXPECT_EQ(Folder.Names(), names);
        EXPECT_TRUE(std::filesystem::is_empty(folder));
        EXPECT_EQ(ReadWholeFile(oldFile), old);
        EXPECT_TRUE(DataHome.TrashedFiles().empty());
        ExpectWindowPutBack(200);
    }
}

}  // namespace
