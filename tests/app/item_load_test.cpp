// Loading an item picture: the dialog's early ends, the fresh fitting, and failed reads.

#include <sys/stat.h>

#include <QRadioButton>
#include <filesystem>

#include "app/picture_decoder_fixture.h"
#include "codec/address_limit.h"
#include "item_fixture.h"

namespace {

using LoadTest = ItemTest;

// Tests of the Load button: what the view shows after a load, the tab order that follows, the
// dialog's filter and reader, and names and files that end a load early or fail. Each test loads
// through the ItemTest fixture, which writes pattern pictures into a scratch folder, answers the
// picture dialog and records every message in Errors. Most tests snapshot the form with StateOf
// before and after a load and compare whole states. A failed or early-ended load then differs only
// in the picture's file name, and a successful one resets the offset, blend and track bar.
TEST_F(LoadTest, ShowsTheItemKeyedOverTheBodyAtTheOrigin) {
    const ItemPicture item = Pattern(150, 230);
    const std::string fileName = Write("item.bmp", item);
    Load(fileName);

    EXPECT_TRUE(Errors.empty());
    // Inside the item's rectangle, key-coloured pixels let the body show through and every other
    // pixel shows its own colour.
    ExpectShown({0, 0, 150, 230}, [&](int x, int y) {
        const TColor32 pixel = item.Pixel(x, y);
        return IsKeyColour(pixel) ? Body(x, y) : Rgb(pixel);
    });
    // The strip right of the 150-wide item, out to x 260 and down to y 237, shows only the body.
    ExpectShown({150, 0, 260, 237}, [&](int x, int y) { return Body(x, y); });

    const ItemState state = StateOf(*form);
    EXPECT_EQ(state.Location, (TFloatRect{0, 0, 150, 230}));
    // The location equals the picture's size and the layer is not scaled, so one picture pixel
    // covers one view pixel.
    EXPECT_FALSE(form->ItemLayer->Scaled());
    EXPECT_EQ(state.DrawMode, dmBlend);
    EXPECT_EQ(state.MasterAlpha, 255);
    EXPECT_EQ(state.FileName, fileName);
    EXPECT_TRUE(state.TrackBarEnabled && state.BlendEnabled && state.SaveEnabled &&
                state.UpXEnabled && state.UpYEnabled && state.ItemLoaded);
}

TEST_F(LoadTest, AfterwardsTabCyclesThroughEveryEnabledStop) {
    Load(Write("item.bmp", Pattern(20, 10)));
    form->btnLoad->SetFocus();
    // The cycle ends on btnLoad, where it began. After the forward loop the backward loop starts
    // at rbegin()+1: Backtab from btnLoad reaches ColorListBox first and btnSave last.
    const std::vector<const TControl*> cycle{form->btnSave, form->TrackBar, form->grpGump,
                                             form->ZoomBar, form->btnBlend, form->ColorListBox,
                                             form->btnLoad};
    const auto expectFocusOn = [this](const TControl* expected) {
        EXPECT_EQ(form->ActiveControl(), expected);
        // The group takes the focus through the checked radio button, so the check is made on the
        // focused widget.
        if (expected == form->grpGump) {  // through the selected body's button
            const auto* radio = qobject_cast<QRadioButton*>(QApplication::focusWidget());
            ASSERT_NE(radio, nullptr);
            EXPECT_TRUE(radio->isChecked());
        }
    };
    for (const TControl* expected : cycle) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        expectFocusOn(expected);
    }
    for (auto back = cycle.rbegin() + 1; back != cycle.rend(); ++back) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        expectFocusOn(*back);
    }
}

TEST_F(LoadTest, CancelledDialogChangesNothing) {
    // Before any load, a cancel leaves nothing loaded, Save disabled and no name. After a load, a
    // cancel leaves the whole state as it was.
    CancelNextDialog();
    Click(form->btnLoad);
    EXPECT_FALSE(form->ItemLoaded);
    EXPECT_FALSE(form->btnSave->Enabled());
    EXPECT_EQ(form->oPicture->FileName(), "");

    Load(Write("item.bmp", Pattern(20, 10)));
    const ItemState loaded = StateOf(*form);
    CancelNextDialog();
    Click(form->btnLoad);
    EXPECT_EQ(StateOf(*form), loaded);
    EXPECT_TRUE(Errors.empty());
}

// Bitmaps first, as ever; then every kind that loads, so that PNG, icon, metafile and TIFF items
// can be seen and chosen. The panel reads PNG pictures too.
TEST_F(LoadTest, TheOpenDialogOffersBitmapsThenEveryKindItReads) {
    Click(form->btnLoad);
    ASSERT_EQ(DialogsShown.size(), 1u);
    const PictureDialogSettings& shown = DialogsShown[0];
    // The filter holds description|pattern pairs, and index 1 picks the first pair, the bitmaps.
    EXPECT_EQ(shown.Filter,
              "Bitmaps (*.bmp)|*.bmp|All pictures|*.bmp;*.png;*.ico;*.wmf;*.emf;*.tif;*.tiff");
    EXPECT_EQ(shown.FilterIndex, 1);

    const std::string png = Folder.Path() + "/item.png";
    QImage picture(5, 4, QImage::Format_ARGB32);
    picture.fill(qRgba(10, 20, 30, 40));
    ASSERT_TRUE(picture.save(QString::fromStdString(png), "png"));
    // The dialog's own reader decodes a PNG and keeps its alpha of 40 in the last pixel.
    const TBitmap32 read = shown.Reader(png);
    ASSERT_EQ(read.Width(), 5);
    EXPECT_EQ(read.Pixel(4, 3), Color32(10, 20, 30, 40));
}

TEST_F(LoadTest, NameOfNoRegularFileEndsSilentlyButBecomesTheFileName) {
    Load(Write("item.bmp", Pattern(20, 10)));
    MoveItem(4, 5);
    const std::string missing = Folder.Path() + "/missing.bmp";
    const std::string dangling = Folder.Path() + "/dangling.bmp";
    // A link to a name that does not exist, and below it a named pipe: neither is a regular file.
    std::filesystem::create_symlink(missing, dangling);
    const std::string pipe = Folder.Path() + "/pipe.bmp";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);

    // The names are a missing file, a folder, a dangling link, a pipe and the empty string. Each
    // one changes only the file name: the item keeps its 4,5 offset and no message is shown.
    for (const std::string& name : {missing, Folder.Path(), dangling, pipe, std::string()}) {
        SCOPED_TRACE(name);
        ItemState expected = StateOf(*form);
        expected.FileName = name;
        Load(name);
        EXPECT_EQ(StateOf(*form), expected);
    }
    EXPECT_TRUE(Errors.empty());
}

TEST_F(LoadTest, LinkToAFileLoadsItsTarget) {
    const std::string target = Write("item.bmp", Pattern(20, 10));
    const std::string link = Folder.Path() + "/link.bmp";
    // A link to a regular file is followed, and the 20-wide target is loaded.
    std::filesystem::create_symlink(target, link);
    Load(link);
    EXPECT_TRUE(form->ItemLoaded);
    EXPECT_EQ(form->ItemLayer->Bitmap().Width(), 20);
}

TEST_F(LoadTest, StartsAFreshFittingWhateverCameBefore) {
    const std::string fileName = Write("item.bmp", Pattern(30, 20));
    Load(fileName);
    MoveItem(3, -2);
    // These steps leave a state unlike a fresh load: the item moved, the track bar at 100 and,
    // after the Blend click, dmTransparent drawing. The reload must undo all of it.
    form->TrackBar->SetPosition(100);
    Click(form->btnBlend);
    ASSERT_EQ(form->ItemLayer->Bitmap().DrawMode(), dmTransparent);

    Load(fileName);

    const ItemState state = StateOf(*form);
    EXPECT_EQ(state.DrawMode, dmBlend);
    EXPECT_EQ(state.BlendCaption, "Blend");
    EXPECT_TRUE(state.TrackBarEnabled);
    EXPECT_EQ(state.TrackBarPosition, 0);
    EXPECT_EQ(state.MasterAlpha, 255);
    EXPECT_EQ(state.OffsetX, 0);
    EXPECT_EQ(state.OffsetY, 0);
    EXPECT_EQ(state.Label1, "X: 0");
    EXPECT_EQ(state.Label2, "Y: 0");
    EXPECT_EQ(state.Edit1, "0");
    EXPECT_EQ(state.Edit2, "0");
    EXPECT_EQ(state.Location, (TFloatRect{0, 0, 30, 20}));
    ExpectItemBitmap(Pattern(30, 20), Keyed::Yes);
}

TEST_F(LoadTest, FailedReadShowsItsMessageAndKeepsTheItem) {
    Load(Write("item.bmp", Pattern(30, 20)));
    MoveItem(3, 2);
    form->TrackBar->SetPosition(40);

    // Each cut keeps the 54-byte header and five of the ten rows. At 32 bits a row is 4*10 bytes,
    // giving 254 bytes in all. At 24 bits a row is 30 bytes, giving 204 bytes. The two cuts are
    // expected to give different messages.
    std::vector<std::uint8_t> cutRows = ItemFileBytes(Pattern(10, 10), 32);
    cutRows.resize(54 + 4 * 10 * 5);
    std::vector<std::uint8_t> cutPixels = ItemFileBytes(Pattern(10, 10), 24);
    cutPixels.resize(54 + 3 * 10 * 5);
    struct Case {
        std::string name;
        std::vector<std::uint8_t> content;
        std::string shown;
    };
    // The extension picks the reader: .gif has none, and a name with no extension reports "(.)".
    const Case cases[] = {
        {"item.gif", std::vector<std::uint8_t>(60, 'x'), "Unknown picture file extension (.gif)"},
        {"item.png", std::vector<std::uint8_t>(60, 'x'), "PNG image is not valid."},
        {"item", std::vector<std::uint8_t>(60, 'x'), "Unknown picture file extension (.)"},
        {"short.ico", std::vector<std::uint8_t>(40, 0), "Stream read error."},
        {"rows.bmp", cutRows, "Stream read error."},
        {"cut.bmp", cutPixels, "Bitmap image is not valid."},
        {"icon.bmp", std::vector<std::uint8_t>(100, 1), "Bitmap image is not valid."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case expects the state from before with only the file name changed. Clearing Errors
        // makes each case count exactly one message.
        ItemState expected = StateOf(*form);
        const std::string fileName = Folder.Write(c.name, c.content);
        expected.FileName = fileName;
        Errors.clear();
        Load(fileName);
        EXPECT_EQ(StateOf(*form), expected);
        ASSERT_EQ(Errors.size(), 1u);
        EXPECT_EQ(Errors[0].Caption, "Quillmere");
        EXPECT_EQ(Errors[0].Text, c.shown);
    }
}

// Sides far beyond 32,768 pixels load whole, and the view shows the part the offset brings in.
TEST_F(LoadTest, APictureOfAnyShapeWithinThePixelLimitLoads) {
    // Both shapes are 64000 pixels on their long side and one pixel across.
    for (const ItemPicture& item : {Pattern(1, 64000), Pattern(64000, 1)}) {
        SCOPED_TRACE(item.Width);
        Load(Write("long.bmp", item));
        ASSERT_TRUE(Errors.empty());
        EXPECT_EQ(form->ItemLayer->Location(),
                  (TFloatRect{0, 0, double(item.Width), double(item.Height)}));
        ExpectItemBitmap(item, Keyed::Yes);
        // After the move, view pixel (x, y) shows picture pixel (x+300, y+300), and past the
        // picture's end the body shows.
        MoveItem(-300, -300);
        const auto shown = [&](int x, int y) {
            const int ix = x + 300, iy = y + 300;
            if (ix >= item.Width || iy >= item.Height || IsKeyColour(item.Pixel(ix, iy))) {
                return Body(x, y);
            }
            return Rgb(item.Pixel(ix, iy));
        };
        ExpectShown({0, 0, 260, 237}, shown);
    }
}

// However large the picture a file declares, a load never ends the program: where its memory
// cannot be had, whichever reader asks for it, the message says so and the item stays.
TEST_F(LoadTest, UnderMemoryPressureALoadShowsItsMessageAndKeepsTheItem) {
    using namespace picture_fixture;
    Load(Write("item.bmp", Pattern(30, 20)));
    MoveItem(3, 2);
    const std::pair<const char*, std::vector<std::uint8_t>> files[] = {
        {"run-length.bmp", LargestRunLengthFile()},
        {"large.tif", LargeTiff(8192)},
        {"large.emf", LargeEmf(8192)},
    };
    // The files are written once, before the report runs.
    for (const auto& [name, bytes] : files) Folder.Write(name, bytes);
    // Each file adds one line to the report: its name, every message shown, then kept or changed
    // against the expected state. Because all three outcomes sit in one string, a mismatch shows
    // them together.
    const auto report = [&] {
        std::string seen;
        for (const auto& [name, bytes] : files) {
            ItemState expected = StateOf(*form);
            expected.FileName = Folder.Path() + "/" + name;
            Errors.clear();
            Load(expected.FileName);
            seen += std::string(name) + ": ";
            for (const RecordedError& error : Errors) seen += error.Text + " ";
            seen += StateOf(*form) == expected ? "kept\n" : "changed\n";
        }
        return seen;
    };
    // The macro is given a limit of 200 MiB and the report expression. Every file is expected to
    // end with the allocation message and the item kept.
    EXPECT_REPORT_UNDER_ADDRESS_LIMIT(200 * MiB, report(),
                                      "run-length.bmp: Can't allocate the DIB handle. kept\n"
                                      "large.tif: Can't allocate the DIB handle. kept\n"
                                      "large.emf: Can't allocate the DIB handle. kept\n");
}

}  // namespace
