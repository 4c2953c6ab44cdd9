// Following the item file while a paint program saves it: every way of saving shows the new
// picture keeping the fit, a half-written file never reaches the screen, a save that cannot be
// read waits for the window's activation, and the program's own Save is not followed.

#include <fcntl.h>
#include <unistd.h>

#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "files/codec/item_file_reader.h"
#include "item_fixture.h"

namespace {

constexpr int FadePosition = 100;
constexpr int FitX = 5;
const TRect Around{0, 0, 90, 60};  // the item, whatever its version, and the body around it

// The picture of each save: its own pixels, and a larger size at every even save. An odd save
// keeps the size, so that a file it has half overwritten is as long as a whole one (the save
// ways below that overwrite without truncating come at odd places).
ItemPicture Version(int n) {
    return {30 + 4 * (n / 2), 20 + 2 * (n / 2),
            [n](int x, int y) { return PatternPixel(x + n, y); }};
}

void WriteAll(int fd, const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t to) {
    ASSERT_EQ(::write(fd, bytes.data() + from, to - from), static_cast<ssize_t>(to - from));
}

class FollowTest : public ItemTest {
  public:
    using ItemTest::Folder;

    // Loads the first version, moves it to (5, 0), fades it, and switches to transparent
    // drawing when asked; the cursor rests over the item.
    void Fit(TDrawMode mode) {
        item = Write("item.bmp", Version(0));
        Load(item);
        MoveItem(FitX, 0);
        form->TrackBar->SetPosition(FadePosition);
        if (mode == dmTransparent) Click(form->btnBlend);
        MoveOverView({12, 6});
        ASSERT_TRUE(ShowsVersion(0));
    }

    // What the view shows of version n with the fit: at (5, 0), faded in blend mode, whole
    // and opaque in transparent mode.
    TColor32 Expected(int n, int x, int y) {
        const ItemPicture picture = Version(n);
        const int ix = x - FitX;
        if (ix < 0 || ix >= picture.Width || y >= picture.Height) return Body(x, y);
        const TColor32 pixel = picture.Pixel(ix, y);
        if (form->ItemLayer->Bitmap().DrawMode() == dmTransparent) return Rgb(pixel);
        return IsKeyColour(pixel) ? Body(x, y) : Mix(pixel, Body(x, y), 255 - FadePosition);
    }

    bool ShowsVersion(int n) {
        const TBitmap32 shown = OnScreen(form->Image->Widget());
        for (int y = Around.Top; y < Around.Bottom; ++y) {
            for (int x = Around.Left; x < Around.Right; ++x) {
                if (Rgb(shown.Pixel(x, y)) != Expected(n, x, y)) return false;
            }
        }
        return true;
    }

    // The program's own event loop, which waits for events (and paints the views before it
    // does), for a while.
    static void RunEventLoop(int milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // Waits, with the event loop running, until version n is on the screen.
    bool AppearsVersion(int n) {
        for (int waited = 0; waited < 3000; waited += 10) {
            if (ShowsVersion(n)) return true;
            RunEventLoop(10);
        }
        return false;
    }

    // Lets the event loop run for a while; every 20 ms the view must show version n whole.
    void KeepsShowing(int n, int milliseconds) {
        for (int waited = 0; waited < milliseconds; waited += 20) {
            RunEventLoop(20);
            ASSERT_TRUE(ShowsVersion(n)) << "after " << waited << " ms";
        }
    }

    // The fit itself, which no save may change.
    void ExpectFitKept(TDrawMode mode, int n) {
        EXPECT_EQ(form->OffsetX, FitX);
        EXPECT_EQ(form->OffsetY, 0);
        EXPECT_EQ(form->Label1->Caption(), "X: 5");
        EXPECT_EQ(form->TrackBar->Position(), FadePosition);
        EXPECT_EQ(form->ItemLayer->Bitmap().MasterAlpha(), 255 - FadePosition);
        EXPECT_EQ(form->ItemLayer->Bitmap().DrawMode(), mode);
        EXPECT_EQ(form->btnBlend->Caption(), mode == dmBlend ? "Blend" : "Transparent");
        EXPECT_EQ(form->TrackBar->Enabled(), mode == dmBlend);
        const ItemPicture picture = Version(n);
        EXPECT_EQ(form->ItemLayer->Location(),
                  (TFloatRect{FitX, 0, double(FitX + picture.Width), double(picture.Height)}));
        EXPECT_EQ(form->oPicture->FileName(), item);
        EXPECT_EQ(MagnifiedCentre(), Expected(n, 12, 6));
    }

    std::vector<std::uint8_t> Bytes(int n) { return ItemFileBytes(Version(n)); }

    // Another window takes the keyboard, as the paint program has it while the user works.
    void WorkElsewhere() {
        paintProgram.show();
        paintProgram.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&paintProgram));
    }
    void ComeBack() {
        form->Widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
        Application->ProcessMessages();
    }

    std::string item;
    QWidget paintProgram;
};

// The ways paint programs save version n over version n - 1, each checking what the screen
// shows while it is under way.
struct SaveWay {
    const char* name;
    std::function<void(FollowTest&, int n)> save;
};

// Writes version n with a pause of the event loop after its first half, during which the screen
// must show version n - 1 whole; reopened for the second half when the writer closes in between.
void SaveInTwoPieces(FollowTest& t, int n, int openFlags, bool closeBetween) {
    const std::vector<std::uint8_t> bytes = t.Bytes(n);
    const std::size_t half = bytes.size() / 2;
    int fd = ::open(t.item.c_str(), O_WRONLY | openFlags);
    WriteAll(fd, bytes, 0, half);
    if (closeBetween) ::close(fd);
    t.KeepsShowing(n - 1, 400);
    if (closeBetween) fd = ::open(t.item.c_str(), O_WRONLY);
    ::lseek(fd, static_cast<off_t>(half), SEEK_SET);
    WriteAll(fd, bytes, half, bytes.size());
    ::close(fd);
}

const SaveWay SaveWays[] = {
    {"rewritten in place", [](FollowTest& t, int n) { t.Folder.Write("item.bmp", t.Bytes(n)); }},
    {"renamed over",
     [](FollowTest& t, int n) {
         std::filesystem::rename(t.Folder.Write(".item.bmp.tmp", t.Bytes(n)), t.item);
     }},
    {"deleted and created a moment later",
     [](FollowTest& t, int n) {
         std::filesystem::remove(t.item);
         t.KeepsShowing(n - 1, 300);
         t.Folder.Write("item.bmp", t.Bytes(n));
     }},
    {"written in two pieces with a pause",
     [](FollowTest& t, int n) { SaveInTwoPieces(t, n, O_TRUNC, false); }},
    {"overwritten in two pieces without truncating first",
     [](FollowTest& t, int n) { SaveInTwoPieces(t, n, 0, false); }},
    {"written in two sittings", [](FollowTest& t, int n) { SaveInTwoPieces(t, n, O_TRUNC, true); }},
};

TEST_F(FollowTest, EveryWayOfSavingShowsTheNewPictureKeepingTheFit) {
    for (const TDrawMode mode : {dmBlend, dmTransparent}) {
        Fit(mode);
        int version = 0;
        for (const SaveWay& way : SaveWays) {
            SCOPED_TRACE(std::string(way.name) + (mode == dmBlend ? ", blend" : ", transparent"));
            ++version;
            way.save(*this, version);
            ASSERT_TRUE(AppearsVersion(version));
            ExpectFitKept(mode, version);
        }
        EXPECT_TRUE(Errors.empty());
    }
}

TEST_F(FollowTest, FollowsTheFileASymbolicLinkLeadsTo) {
    std::filesystem::create_directory(Folder.Path() + "/real");
    const std::string target = Write("real/item.bmp", Version(0));
    item = Folder.Path() + "/link.bmp";
    std::filesystem::create_symlink(target, item);
    Load(item);
    MoveItem(FitX, 0);
    form->TrackBar->SetPosition(FadePosition);

    std::filesystem::rename(Write("real/new.bmp", Version(1)), target);
    ASSERT_TRUE(AppearsVersion(1));
    EXPECT_EQ(form->oPicture->FileName(), item);
    EXPECT_TRUE(std::filesystem::is_symlink(item));
}

TEST_F(FollowTest, ABrokenSaveKeepsTheItemAndIsToldOnlyWhenTheWindowIsActivated) {
    Fit(dmBlend);
    const ItemState fitted = StateOf(*form);
    WorkElsewhere();

    const std::vector<std::uint8_t> whole = Bytes(1);
    Folder.Write("item.bmp", {whole.begin(), whole.begin() + 100});
    KeepsShowing(0, 2000);  // every try made and given up
    EXPECT_TRUE(Errors.empty());
    EXPECT_TRUE(paintProgram.isActiveWindow());
    EXPECT_EQ(StateOf(*form), fitted);

    ComeBack();
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0].Caption, "Quillmere");
    EXPECT_EQ(Errors[0].Text, "Bitmap image is not valid.");
    WorkElsewhere();
    ComeBack();
    EXPECT_EQ(Errors.size(), 1u);  // told once

    // Gone altogether: told the same way, and followed still when it comes back.
    WorkElsewhere();
    std::filesystem::remove(item);
    KeepsShowing(0, 2000);
    ComeBack();
    ASSERT_EQ(Errors.size(), 2u);
    EXPECT_EQ(Errors[1].Text, "Cannot open file \"" + item + "\". No such file or directory.");
    Folder.Write("item.bmp", Bytes(2));
    ASSERT_TRUE(AppearsVersion(2));
    ExpectFitKept(dmBlend, 2);

    // A broken save mended before the window is activated is no longer told.
    WorkElsewhere();
    Folder.Write("item.bmp", {whole.begin(), whole.begin() + 100});
    KeepsShowing(2, 2000);
    Folder.Write("item.bmp", Bytes(3));
    ASSERT_TRUE(AppearsVersion(3));
    ComeBack();
    EXPECT_EQ(Errors.size(), 2u);
}

TEST_F(FollowTest, ABrokenSaveIsToldAtOnceWhileTheWindowIsActive) {
    Fit(dmBlend);
    Folder.Write("item.bmp", {'B', 'M'});
    for (int waited = 0; waited < 3000 && Errors.empty(); waited += 10) RunEventLoop(10);
    ASSERT_FALSE(Errors.empty());
    EXPECT_EQ(Errors[0].Text, "Stream read error.");
    EXPECT_TRUE(ShowsVersion(0));
}

TEST_F(FollowTest, TheProgramsOwnSaveOverTheItemFileChangesNothing) {
    Fit(dmBlend);
    const ItemState fitted = StateOf(*form);
    AcceptNextDialog(item);
    Click(form->btnSave);
    ASSERT_EQ(std::filesystem::file_size(item), 246'534u);
    KeepsShowing(0, 500);
    EXPECT_EQ(StateOf(*form), fitted);
    EXPECT_TRUE(Errors.empty());

    // The paint program's next save is followed again.
    Folder.Write("item.bmp", Bytes(1));
    ASSERT_TRUE(AppearsVersion(1));
}

TEST_F(FollowTest, ASaveWhileAHandlerRunsWaitsForItsEnd) {
    Fit(dmBlend);
    const std::string exported = Folder.Path() + "/export.bmp";
    // The paint program saves while the Save dialog is open and well past the settle moment.
    SetPictureDialogRunner([&](const PictureDialogSettings&, QWidget*) {
        Folder.Write("item.bmp", Bytes(1));
        RunEventLoop(400);
        return PictureDialogAnswer{true, exported};
    });
    Click(form->btnSave);
    // The export holds the item that was fitted, at full opacity.
    const TBitmap32 file = ReadItemFile(exported, {});
    const TColor32 fitted = Version(0).Pixel(12 - FitX, 6);
    ASSERT_FALSE(IsKeyColour(fitted));
    EXPECT_EQ(Rgb(file.Pixel(12, 6)), Rgb(fitted));
    ASSERT_TRUE(AppearsVersion(1));
}

TEST_F(FollowTest, APictureReadAheadOfASaveSinceReplacedIsNeverShown) {
    Fit(dmBlend);
    Folder.Write("item.bmp", Bytes(1));
    RunEventLoop(static_cast<int>(TFileFollower::SettleTime.count() * 3 / 4));  // read ahead
    ASSERT_TRUE(ShowsVersion(0));
    // The next save comes while a handler runs, so that nothing reads it ahead.
    SetPictureDialogRunner([&](const PictureDialogSettings&, QWidget*) {
        Folder.Write("item.bmp", Bytes(2));
        RunEventLoop(400);
        return PictureDialogAnswer{false, {}};
    });
    Click(form->btnSave);
    for (int waited = 0; !ShowsVersion(2); waited += 10) {
        ASSERT_FALSE(ShowsVersion(1)) << "after " << waited << " ms";
        ASSERT_LT(waited, 3000);
        RunEventLoop(10);
    }
    ExpectFitKept(dmBlend, 2);
}

TEST_F(FollowTest, OnlyTheFileLastLoadedIsFollowedAndLoadStillStartsAFreshFitting) {
    Fit(dmBlend);
    const std::string first = item;
    item = Write("other.bmp", Version(2));
    Load(item);
    EXPECT_EQ(form->OffsetX, 0);
    EXPECT_EQ(form->TrackBar->Position(), 0);
    MoveItem(FitX, 0);
    form->TrackBar->SetPosition(FadePosition);
    ASSERT_TRUE(AppearsVersion(2));

    Folder.Write("item.bmp", Bytes(3));
    KeepsShowing(2, 400);
    Folder.Write("other.bmp", Bytes(4));
    ASSERT_TRUE(AppearsVersion(4));
    EXPECT_EQ(form->oPicture->FileName(), item);
}

}  // namespace
