// Loading a file named from outside the Load dialog: on the command line, or dropped on the
// window. The same steps and messages as the dialog's; drops of anything but one local file
// are refused.

#include <unistd.h>

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <filesystem>

#include "app/startup_item.h"
#include "item_fixture.h"

namespace {

class FromOutsideTest : public ItemTest {
  protected:
    // A drag carrying data over the view, let go there: true when the window accepted it, as
    // a copy.
    bool Drop(QMimeData& data, Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction) {
        QWindow* window = Window();
        const QPoint at = InWindow({120, 100});
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &enter);
        const bool accepted = enter.isAccepted();
        QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &drop);
        Application->ProcessMessages();
        if (drop.isAccepted()) {
            EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
        }
        return accepted && drop.isAccepted();
    }

    bool DropUrls(const QList<QUrl>& urls,
                  Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction) {
        QMimeData data;
        data.setUrls(urls);
        return Drop(data, actions);
    }

    static QUrl Local(const std::string& fileName) {
        return QUrl::fromLocalFile(QString::fromStdString(fileName));
    }

    // The state after the dialog loaded the same name: what a load from outside must match.
    ItemState LoadedThroughDialog(const std::string& fileName) {
        Load(fileName);
        const ItemState state = StateOf(*form);
        TearDown();
        SetUp();
        return state;
    }
};

TEST_F(FromOutsideTest, CommandLineFileLoadsOnceTheLoopRunsAsFromTheDialog) {
    const std::string itemFile = Write("item.bmp", Pattern(40, 30));
    const ItemState expected = LoadedThroughDialog(itemFile);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(Folder.Path());
    LoadItemWhenShown(*form, "item.bmp");
    EXPECT_FALSE(form->ItemLoaded);
    Application->ProcessMessages();
    std::filesystem::current_path(before);

    // The relative name became the full one, as the dialog gives it.
    EXPECT_EQ(StateOf(*form), expected);
    EXPECT_TRUE(Errors.empty());
    EXPECT_EQ(DialogsShown.size(), 1u);  // the one for the expected state
}

TEST_F(FromOutsideTest, MissingNameEndsSilentlyAndBrokenFileShowsTheMessage) {
    const std::string missing = Folder.Path() + "/missing.bmp";
    form->LoadItemFile(missing);
    EXPECT_FALSE(form->ItemLoaded);
    EXPECT_EQ(form->oPicture->FileName(), missing);
    EXPECT_TRUE(Errors.empty());

    const std::string broken = Folder.Write("broken.bmp", std::vector<std::uint8_t>(60, 'x'));
    LoadItemWhenShown(*form, broken);
    Application->ProcessMessages();
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0].Text, "Bitmap image is not valid.");
    EXPECT_FALSE(form->ItemLoaded);
}

TEST_F(FromOutsideTest, DroppedLocalFileLoadsAsFromTheDialog) {
    const std::string itemFile = Write("item.bmp", Pattern(40, 30));
    const ItemState expected = LoadedThroughDialog(itemFile);
    Load(Write("other.bmp", Pattern(10, 10)));
    MoveItem(5, 5);

    EXPECT_TRUE(DropUrls({Local(itemFile)}));
    EXPECT_EQ(StateOf(*form), expected);
    EXPECT_TRUE(Errors.empty());
}

TEST_F(FromOutsideTest, DropsOfAnythingButOneLocalFileAreRefused) {
    const std::string first = Write("first.bmp", Pattern(40, 30));
    const std::string second = Write("second.bmp", Pattern(40, 30));
    QMimeData text;
    text.setText(QString::fromStdString(first));
    QMimeData none;
    const struct {
        const char* name;
        QMimeData* data;
        QList<QUrl> urls;
        Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    } cases[] = {
        {"two files", nullptr, {Local(first), Local(second)}},
        {"a remote address", nullptr, {QUrl("https://example.org/item.bmp")}},
        {"no files", nullptr, {}},
        {"text", &text, {}},
        {"nothing", &none, {}},
        // Only a move offered: taking it would have the file manager delete the file.
        {"a move", nullptr, {Local(first)}, Qt::MoveAction},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.data ? Drop(*c.data, c.actions) : DropUrls(c.urls, c.actions));
        EXPECT_FALSE(form->ItemLoaded);
        EXPECT_EQ(form->oPicture->FileName(), "");
    }
    EXPECT_TRUE(Errors.empty());
}

}  // namespace
