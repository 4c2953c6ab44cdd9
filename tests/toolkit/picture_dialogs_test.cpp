// The picture dialogs: the settings as the runner and Qt's dialog receive them, the real dialog
// driven offscreen, the open dialog's picture panel and its preview window.

#include "toolkit/picture_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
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

class PictureDialogTest : public ::testing::Test {
  protected:
    void TearDown() override { SetPictureDialogRunner({}); }

    QString Path(const QString& name) const { return folder.filePath(name); }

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
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(Path("item.bmp"), "BMP"));
    WriteFile("broken.bmp", QByteArray(60, 'x'));
    // A shortcut to the picture, and one whose target is gone.
    ASSERT_TRUE(QFile::link(Path("item.bmp"), Path("link.bmp")));
    ASSERT_TRUE(QFile::link(Path("gone.bmp"), Path("dangling.bmp")));

    TOpenPictureDialog open(nullptr);
    open.Filter = "Bitmaps (*.bmp)|*.bmp";
    open.InitialDir = folder.path().toStdString();
    DialogDriver driver([&](QFileDialog& dialog) {
        auto* panel = dialog.findChild<PicturePanel*>();
        ASSERT_NE(panel, nullptr);
        auto shows = [&](const char* label, bool picture) {
            EXPECT_EQ(panel->SizeLabel()->text(), label);
            EXPECT_EQ(!panel->View()->Picture().isNull(), picture);
            EXPECT_EQ(panel->PreviewButton()->isEnabled(), picture);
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
        // The list leaves out a link to nothing; the panel shows none for it all the same.
        panel->ShowFile(Path("dangling.bmp"));
        shows("Picture:", false);
        dialog.reject();
    });
    EXPECT_FALSE(open.Execute());
}

TEST_F(PictureDialogTest, PreviewOpensFromTheButtonOrADoubleClickAndEscClosesIt) {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(Path("item.bmp"), "BMP"));
    TOpenPictureDialog open(nullptr);
    open.Filter = "Bitmaps (*.bmp)|*.bmp";
    open.InitialDir = folder.path().toStdString();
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
        dialog.reject();
    });
    open.Execute();
}

TEST(PicturePreview, IsCentredAndAtMostThreeQuartersOfTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize limit(screen.width() * 3 / 4, screen.height() * 3 / 4);
    const std::vector<std::pair<QSize, QSize>> cases = {
        {{20, 10}, {30, 20}},
        {{screen.width() * 2, 10}, {limit.width(), 20}},
        {{10, screen.height() * 2}, {20, limit.height()}},
    };
    for (const auto& [picture, expected] : cases) {
        QImage image(picture, QImage::Format_RGB32);
        image.fill(Qt::red);
        PicturePreview* preview = new PicturePreview(image, nullptr);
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
