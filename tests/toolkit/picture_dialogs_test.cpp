// The picture dialogs: the settings as the runner and Qt's dialog receive them, the real dialog
// driven offscreen, the open dialog's picture panel and its preview window.

#include "toolkit/picture_dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <functional>

#include "app/picture_decoder_fixture.h"
#include "codec/address_limit.h"
#include "codec/bitmap_fixture.h"
#include "files/codec/item_file_reader.h"
#include "pictures/picture_decoders.h"
#include "toolkit/picture_panel.h"
#include "toolkit/picture_preview.h"
#include "toolkit/picture_view.h"

namespace {

// Runs script on the next file dialog once it is open. While the driver lives, a dialog still
// open afterwards is cancelled and a question box is closed and recorded, so that no test can
// hang on either.
class DialogDriver {
  public:
    explicit DialogDriver(std::function<void(QFileDialog&)> script) : script_(std::move(script)) {
        QTimer::singleShot(0, &alive_, [this] { Poll(); });
    }
    bool AskedAQuestion() const { return asked_; }

  private:
    void Poll() {
        // Scheduled first: a question box may open inside the script itself.
        QTimer::singleShot(20, &alive_, [this] { Poll(); });
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            asked_ = true;
            box->reject();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && !started_) {
            started_ = true;
            script_(*dialog);
            finished_ = true;
        } else if (auto* left = qobject_cast<QFileDialog*>(modal); left && finished_) {
            left->reject();
        }
    }

    QObject alive_;  // the polls end with the driver
    std::function<void(QFileDialog&)> script_;
    bool started_ = false;
    bool finished_ = false;
    bool asked_ = false;
};

// Types into the name box as the user does: with the focus there, typing replaces any
// selection in the list. Set as a whole, the name opens no completion list to catch the Return.
void TypeAndAccept(QFileDialog& dialog, const QString& name) {
    auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    edit->setFocus();
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Makes the list's current item the named file, as a click in the list does.
void SelectInList(QFileDialog& dialog, const QString& path) {
    auto* list = dialog.findChild<QListView*>("listView");
    ASSERT_NE(list, nullptr);
    auto* model = qobject_cast<QFileSystemModel*>(list->model());
    ASSERT_NE(model, nullptr);
    QModelIndex index;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        index = model->index(path);
        return index.isValid() && list->rootIndex() == index.parent();
    })) << path.toStdString();
    list->setCurrentIndex(index);
}

// The reader the form hands the dialogs: by the file's extension alone.
TBitmap32 ByExtension(const std::string& fileName) {
    return ReadPictureByExtension(fileName, QtPictureDecoders());
}

class PictureDialogTest : public ::testing::Test {
  protected:
    void TearDown() override { SetPictureDialogRunner({}); }

    QString Path(const QString& name) const { return folder.filePath(name); }

    // A picture of one colour as a bitmap file.
    void WritePicture(const QString& name, QSize size, Qt::GlobalColor colour) const {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(Path(name), "BMP"));
    }

    // The open dialog on the test's folder, with the form's picture panel.
    void SetUpOpenDialog(TOpenPictureDialog& open) const {
        open.Filter = "Bitmaps (*.bmp)|*.bmp";
        open.InitialDir = folder.path().toStdString();
        open.Reader = ByExtension;
    }

    void WriteFile(const QString& name, const QByteArray& content) const {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir folder;
};

}  // namespace

TEST_F(PictureDialogTest, ExecutePassesTheSettingsAndTakesOnlyAnAcceptedName) {
    std::vector<PictureDialogSettings> seen;
    std::vector<PictureDialogAnswer> answers = {
        {false, "ignored"}, {true, "/tmp/chosen.bmp"}, {false, {}}};
    SetPictureDialogRunner([&](const PictureDialogSettings& settings, QWidget*) {
        seen.push_back(settings);
        PictureDialogAnswer answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    });
    TSavePictureDialog dialog(nullptr);
    dialog.Title = "Save pisture to :";
    dialog.Filter = "Bitmaps (*.bmp)|*.bmp";
    dialog.InitialDir = "/tmp/items";
    dialog.SetFileName("item.bmp");

    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), "item.bmp");
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), "/tmp/chosen.bmp");

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].Save);
    EXPECT_EQ(seen[0].Title, "Save pisture to :");
    EXPECT_EQ(seen[0].Filter, "Bitmaps (*.bmp)|*.bmp");
    EXPECT_EQ(seen[0].FilterIndex, 1);
    EXPECT_EQ(seen[0].DefaultExt, "");
    EXPECT_EQ(seen[0].InitialDir, "/tmp/items");
    EXPECT_EQ(seen[0].FileName, "item.bmp");
    EXPECT_FALSE(TOpenPictureDialog(nullptr).Execute());
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FALSE(seen[2].Save);
}

TEST_F(PictureDialogTest, OpenDialogShowsTheSettingsAndAcceptsATypedMissingName) {
    TOpenPictureDialog open(nullptr);
    open.Title = "Load picture from :";
    open.Filter = "Bitmaps (*.bmp)|*.bmp|Pictures|*.ico;*.wmf";
    open.FilterIndex = 1;
    open.InitialDir = folder.path().toStdString();
    DialogDriver driver([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Load picture from :");
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog.fileMode(), QFileDialog::AnyFile);
        EXPECT_EQ(dialog.nameFilters(), QStringList({"Bitmaps (*.bmp)", "Pictures (*.ico *.wmf)"}));
        EXPECT_EQ(dialog.selectedNameFilter(), "Bitmaps (*.bmp)");
        EXPECT_EQ(dialog.directory().path(), folder.path());
        EXPECT_TRUE(dialog.isSizeGripEnabled());
        TypeAndAccept(dialog, "missing");
    });
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName(), Path("missing").toStdString());
}

TEST_F(PictureDialogTest, OpenDialogAddsItsPlacesThatExistToTheSidebar) {
    ASSERT_TRUE(QDir(folder.path()).mkdir("examples"));
    TOpenPictureDialog open(nullptr);
    open.Places = {Path("examples").toStdString(), Path("missing").toStdString()};
    DialogDriver driver([&](QFileDialog& dialog) {
        const QList<QUrl> places = dialog.sidebarUrls();
        EXPECT_TRUE(places.contains(QUrl::fromLocalFile(QDir::homePath())));
        EXPECT_EQ(places.back(), QUrl::fromLocalFile(Path("examples")));
        EXPECT_FALSE(places.contains(QUrl::fromLocalFile(Path("missing"))));
        dialog.reject();
    });
    EXPECT_FALSE(open.Execute());
}

TEST_F(PictureDialogTest, SaveDialogProposesTheFileAndReplacesItWithoutAskingOrAddingASuffix) {
    WriteFile("item.bmp", "old");
    TSavePictureDialog save(nullptr);
    save.Filter = "Bitmaps (*.bmp)|*.bmp";
    save.InitialDir = folder.path().toStdString();
    save.SetFileName("item.bmp");
    {
        DialogDriver proposal([&](QFileDialog& dialog) {
            EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
            EXPECT_EQ(dialog.defaultSuffix(), "");
            EXPECT_EQ(dialog.directory().path(), folder.path());
            EXPECT_EQ(dialog.findChild<QLineEdit*>("fileNameEdit")->text(), "item.bmp");
            TypeAndAccept(dialog, "item.bmp");
        });
        ASSERT_TRUE(save.Execute());
        EXPECT_FALSE(proposal.AskedAQuestion());
        EXPECT_EQ(save.FileName(), Path("item.bmp").toStdString());
    }
    DialogDriver typed([&](QFileDialog& dialog) { TypeAndAccept(dialog, "export"); });
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName(), Path("export").toStdString());
}

TEST_F(PictureDialogTest, PanelShowsTheSelectedPictureOrNone) {
    WritePicture("item.bmp", {3, 2}, Qt::blue);
    WriteFile("broken.bmp", QByteArray(60, 'x'));
    // A shortcut to the picture, and one whose target is gone.
    ASSERT_TRUE(QFile::link(Path("item.bmp"), Path("link.bmp")));
    ASSERT_TRUE(QFile::link(Path("gone.bmp"), Path("dangling.bmp")));
    // A bitmap by its content, but by its extension none.
    ASSERT_TRUE(QFile::copy(Path("item.bmp"), Path("item.txt")));
    QImage withAlpha(4, 5, QImage::Format_ARGB32);
    withAlpha.fill(qRgba(200, 100, 50, 128));
    ASSERT_TRUE(withAlpha.save(Path("item.png"), "PNG"));

    TOpenPictureDialog open(nullptr);
    SetUpOpenDialog(open);
    DialogDriver driver([&](QFileDialog& dialog) {
        auto* panel = dialog.findChild<PicturePanel*>();
        ASSERT_NE(panel, nullptr);
        auto shows = [&](const char* label, bool hasPicture) {
            EXPECT_EQ(panel->SizeLabel()->text(), label);
            EXPECT_EQ(!panel->View()->Picture().isNull(), hasPicture);
            EXPECT_EQ(panel->PreviewButton()->isEnabled(), hasPicture);
        };
        shows("Picture:", false);
        EXPECT_EQ(panel->View()->Placeholder(), "(None)");
        EXPECT_EQ(panel->PreviewButton()->toolTip(), "Preview");

        SelectInList(dialog, Path("item.bmp"));
        shows(" (3x2)", true);
        EXPECT_EQ(panel->View()->Picture().pixel(2, 1), 0xFF0000FFu);
        SelectInList(dialog, Path("broken.bmp"));
        shows("Picture:", false);
        SelectInList(dialog, Path("link.bmp"));
        shows(" (3x2)", true);
        // The list leaves out a link to nothing and files of other types; the panel shows none
        // for them all the same.
        panel->ShowFile(Path("dangling.bmp"));
        shows("Picture:", false);
        panel->ShowFile(Path("item.txt"));
        shows("Picture:", false);
        SelectInList(dialog, Path("item.png"));
        shows(" (4x5)", true);
        dialog.reject();
    });
    EXPECT_FALSE(open.Execute());
}

// A name typed in the name box is not read: the panel shows "(None)" rather than the picture
// selected before. The list's selection, clicked again, shows again.
TEST_F(PictureDialogTest, PanelShowsNoneForATypedName) {
    WritePicture("item.bmp", {3, 2}, Qt::blue);
    WritePicture("other.bmp", {1, 1}, Qt::red);
    TOpenPictureDialog open(nullptr);
    SetUpOpenDialog(open);
    DialogDriver driver([&](QFileDialog& dialog) {
        auto* panel = dialog.findChild<PicturePanel*>();
        auto* nameBox = dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(nameBox, nullptr);
        // The list or the detailed view, whichever the dialog shows: they share their selection.
        auto* list = dialog.findChild<QListView*>("listView");
        ASSERT_NE(list, nullptr);
        QAbstractItemView* view = list;
        if (!list->isVisible()) view = dialog.findChild<QAbstractItemView*>("treeView");
        ASSERT_NE(view, nullptr);
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // As the user clicks the file in the list; after typing, it is still the list's
        // current item, so the dialog announces no change of it.
        SelectInList(dialog, Path("other.bmp"));
        const auto clickItem = [&] {
            // The first click would only close the list of completions that typing opened.
            if (QCompleter* completer = nameBox->completer()) completer->popup()->hide();
            const auto* model = qobject_cast<QFileSystemModel*>(list->model());
            const QRect place = view->visualRect(model->index(Path("item.bmp")));
            view->setFocus(Qt::MouseFocusReason);  // which the click gives the view
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, place.center());
        };
        for (const QString& typed : {QString("other.bmp"), Path("other.bmp"), QString("x")}) {
            clickItem();
            ASSERT_EQ(panel->SizeLabel()->text(), " (3x2)")
                << "before typing " << typed.toStdString();
            nameBox->setFocus();
            nameBox->selectAll();
            QTest::keyClicks(nameBox, typed);
            EXPECT_EQ(panel->SizeLabel()->text(), "Picture:") << typed.toStdString();
            EXPECT_FALSE(panel->PreviewButton()->isEnabled());
        }
        clickItem();
        EXPECT_EQ(panel->SizeLabel()->text(), " (3x2)");
        dialog.reject();
    });
    EXPECT_FALSE(open.Execute());
}

// The previous item in the open dialog, the proposed export in the save dialog: shown, with
// its size and the preview, before anything is clicked.
TEST_F(PictureDialogTest, ADialogOpenedWithAFileSelectedShowsItsPictureAtOnce) {
    WritePicture("item.bmp", {3, 2}, Qt::blue);
    TOpenPictureDialog open(nullptr);
    open.SetFileName(Path("item.bmp").toStdString());
    TSavePictureDialog save(nullptr);
    save.InitialDir = folder.path().toStdString();
    save.SetFileName("item.bmp");
    for (TPictureDialog* dialog : std::initializer_list<TPictureDialog*>{&open, &save}) {
        dialog->Filter = "Bitmaps (*.bmp)|*.bmp";
        dialog->Reader = ByExtension;
        DialogDriver driver([&](QFileDialog& shown) {
            auto* panel = shown.findChild<PicturePanel*>();
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(panel->SizeLabel()->text(), " (3x2)");
            EXPECT_EQ(panel->View()->Picture().pixel(2, 1), 0xFF0000FFu);
            EXPECT_TRUE(panel->PreviewButton()->isEnabled());
            shown.reject();
        });
        dialog->Execute();
    }
}

// A large picture is kept only as a copy scaled to the panel; its size is its own.
TEST_F(PictureDialogTest, ThePanelKeepsOnlyACopyScaledToIt) {
    BitmapFields fields = MakeFields(4000, 3000, 8, {1, 1});
    fields.compression = 1;
    fields.palette = {Color32(255, 0, 0), Color32(0, 255, 0)};
    const std::vector<std::uint8_t> file = BuildBitmapFile(fields);
    WriteFile("large.bmp", QByteArray(reinterpret_cast<const char*>(file.data()),
                                      static_cast<qsizetype>(file.size())));
    PicturePanel panel(ByExtension);
    panel.ShowFile(Path("large.bmp"));
    EXPECT_EQ(panel.SizeLabel()->text(), " (4000x3000)");
    EXPECT_EQ(panel.View()->Picture().size(),
              QSize(PicturePanel::KeptSide, PicturePanel::KeptSide * 3 / 4));
    EXPECT_EQ(panel.View()->Picture().pixel(100, 100), 0xFF000000u);
}

// However large the picture a file declares, the panel never ends the program: where its
// memory cannot be had it shows "(None)"; where the picture can be had but no full-size copy
// of it, it shows the picture, scaled, and gives the memory back at once.
TEST_F(PictureDialogTest, UnderMemoryPressureThePanelShowsNoneOrAScaledCopy) {
    using namespace picture_fixture;
    const auto runLength = LargestRunLengthFile();
    WriteFile("run-length.bmp", QByteArray(reinterpret_cast<const char*>(runLength.data()),
                                           static_cast<qsizetype>(runLength.size())));
    const auto write = [&](const char* name, const Bytes& bytes) {
        WriteFile(name, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                   static_cast<qsizetype>(bytes.size())));
    };
    write("large.tif", LargeTiff(8192));
    write("large.emf", LargeEmf(8192));
    const auto shows = [&](std::initializer_list<const char*> names) {
        PicturePanel panel(ByExtension);
        std::string seen;
        for (const char* name : names) {
            panel.ShowFile(Path(name));
            seen += std::string(name) + ": " + panel.SizeLabel()->text().toStdString() + " " +
                    std::to_string(panel.View()->Picture().width()) + "\n";
        }
        return seen;
    };
    EXPECT_REPORT_UNDER_ADDRESS_LIMIT(
        200 * MiB, shows({"run-length.bmp", "large.tif", "large.emf"}),
        "run-length.bmp: Picture: 0\nlarge.tif: Picture: 0\nlarge.emf: Picture: 0\n");

    const auto showsAndGivesBack = [&] {
        const std::size_t before = AddressSpaceInUse();
        std::string seen = shows({"run-length.bmp"});
        if (AddressSpaceInUse() > before + 64 * MiB) seen += "kept the full picture\n";
        return seen;
    };
    EXPECT_REPORT_UNDER_ADDRESS_LIMIT(1536 * MiB, showsAndGivesBack(),
                                      "run-length.bmp:  (32768x8192) 512\n");
}

TEST_F(PictureDialogTest, PreviewOpensFromTheButtonOrADoubleClickAndEscClosesIt) {
    WritePicture("item.bmp", {40, 30}, Qt::green);
    TOpenPictureDialog open(nullptr);
    SetUpOpenDialog(open);
    DialogDriver driver([&](QFileDialog& dialog) {
        auto* panel = dialog.findChild<PicturePanel*>();
        SelectInList(dialog, Path("item.bmp"));
        for (int way = 0; way < 2; ++way) {
            SCOPED_TRACE(way == 0 ? "button" : "double click");
            if (way == 0) {
                QTest::mouseClick(panel->PreviewButton(), Qt::LeftButton);
            } else {
                QWidget* view = panel->View();
                QTest::mouseDClick(view, Qt::LeftButton, {}, view->rect().center());
            }
            auto* preview = panel->findChild<PicturePreview*>();
            ASSERT_NE(preview, nullptr);
            EXPECT_EQ(preview->windowTitle(), "Preview");
            EXPECT_TRUE(preview->windowFlags().testFlag(Qt::Tool));
            EXPECT_EQ(preview->size(), QSize(50, 40));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
            QTest::keyClick(preview, Qt::Key_Escape);
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return panel->findChild<PicturePreview*>() == nullptr; }));
        }
        // The preview reads the file again: one that can no longer be read opens none.
        WriteFile("item.bmp", QByteArray(60, 'x'));
        QTest::mouseClick(panel->PreviewButton(), Qt::LeftButton);
        EXPECT_EQ(panel->findChild<PicturePreview*>(), nullptr);
        EXPECT_EQ(panel->SizeLabel()->text(), "Picture:");
        EXPECT_FALSE(panel->PreviewButton()->isEnabled());
        dialog.reject();
    });
    open.Execute();
}

// Sized by the picture's own size, whatever the size of the copy shown.
TEST(PicturePreview, IsCentredAndAtMostThreeQuartersOfTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize limit(screen.width() * 3 / 4, screen.height() * 3 / 4);
    const std::vector<std::pair<QSize, QSize>> cases = {
        {{20, 10}, {30, 20}},
        {{screen.width() * 2, 100}, {limit.width(), 110}},
        {{100, screen.height() * 2}, {110, limit.height()}},
    };
    for (const auto& [picture, expected] : cases) {
        QImage shown(picture.boundedTo(screen.size()), QImage::Format_RGB32);
        shown.fill(Qt::red);
        PicturePreview* preview = new PicturePreview(shown, picture, nullptr);
        EXPECT_EQ(preview->size(), expected);
        EXPECT_LE(std::abs(preview->geometry().center().x() - screen.center().x()), 1);
        EXPECT_LE(std::abs(preview->geometry().center().y() - screen.center().y()), 1);
        preview->close();
    }
}

TEST(PictureView, FitsThePictureWithItsProportionsAndCentresIt) {
    const QRect area(0, 0, 100, 50);
    EXPECT_EQ(PictureView::FittedRect({20, 20}, area), QRect(25, 0, 50, 50));
    EXPECT_EQ(PictureView::FittedRect({400, 100}, area), QRect(0, 12, 100, 25));
    EXPECT_EQ(PictureView::FittedRect({1000, 1}, area), QRect(0, 24, 100, 1));
}
