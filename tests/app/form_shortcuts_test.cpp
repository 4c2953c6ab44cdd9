// The desktop's shortcuts: Ctrl+O clicks Load, Ctrl+S clicks Save while it is enabled, Ctrl+Q
// closes the window, Ctrl+Z and Ctrl+Shift+Z undo and redo the offset, whichever control has
// the focus. The buttons' tooltips name their keys.

#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>
#include <functional>

#include "item_fixture.h"

namespace {

class ShortcutTest : public ItemTest {
  protected:
    void LoadItem() { Load(Write("item.bmp", Pattern(20, 10))); }

    // A key as the window delivers it, to the control with the focus.
    static void Press(QKeyCombination key) {
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
        Application->ProcessMessages();
    }

    std::vector<std::string> DialogTitles() const {
        std::vector<std::string> titles;
        for (const PictureDialogSettings& dialog : DialogsShown) titles.push_back(dialog.Title);
        return titles;
    }
};

struct FocusCase {
    const char* name;
    std::function<QWidget*(const TForm1&)> control;
};

void PrintTo(const FocusCase& c, std::ostream* os) {
    *os << c.name;
}

class ShortcutFocusTest : public ShortcutTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(ShortcutFocusTest, ActWhicheverControlHasTheFocus) {
    LoadItem();
    form->TrackBar->SetPosition(100);
    QWidget* control = GetParam().control(*form);
    control->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), control);
    DialogsShown.clear();

    Press(Qt::CTRL | Qt::Key_O);
    Press(Qt::CTRL | Qt::Key_S);
    EXPECT_EQ(DialogTitles(),
              (std::vector<std::string>{"Load picture from :", "Save pisture to :"}));

    form->UpX->Step(1);
    Press(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(form->Label1->Caption(), "X: 0");
    Press(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    EXPECT_EQ(form->Label1->Caption(), "X: 1");

    // The focused control kept the focus and took none of the keys for itself.
    EXPECT_EQ(QApplication::focusWidget(), control);
    EXPECT_EQ(form->TrackBar->Position(), 100);
    EXPECT_EQ(form->ZoomBar->Position(), 1);
    EXPECT_EQ(form->grpGump->ItemIndex(), 0);
    EXPECT_EQ(form->ColorListBox->Selected(), clLime);
    EXPECT_FALSE(form->Closed());
    EXPECT_TRUE(Errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Controls, ShortcutFocusTest,
    ::testing::Values(
        FocusCase{"Load", [](const TForm1& f) { return f.btnLoad->Widget(); }},
        FocusCase{"Save", [](const TForm1& f) { return f.btnSave->Widget(); }},
        FocusCase{"TrackBar", [](const TForm1& f) { return f.TrackBar->Widget(); }},
        FocusCase{"BodyButton", [](const TForm1& f) { return f.grpGump->TabStopWidget(); }},
        FocusCase{"ZoomBar", [](const TForm1& f) { return f.ZoomBar->Widget(); }},
        FocusCase{"Blend", [](const TForm1& f) { return f.btnBlend->Widget(); }},
        FocusCase{"ColorList", [](const TForm1& f) { return f.ColorListBox->Widget(); }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ShortcutTest, SaveOnlyWhileItsButtonIsEnabled) {
    form->ZoomBar->SetFocus();
    Press(Qt::CTRL | Qt::Key_S);  // nothing loaded
    EXPECT_TRUE(DialogsShown.empty());

    LoadItem();
    ClickView({30, 30});  // the colour background disables Save
    ASSERT_FALSE(form->btnSave->Enabled());
    DialogsShown.clear();
    Press(Qt::CTRL | Qt::Key_S);
    EXPECT_TRUE(DialogsShown.empty());
}

TEST_F(ShortcutTest, CtrlQClosesTheWindowAsItsCloseButtonDoes) {
    LoadItem();
    form->ColorListBox->SetFocus();
    Press(Qt::CTRL | Qt::Key_Q);
    EXPECT_TRUE(form->Closed());
    EXPECT_FALSE(form->Widget()->isVisible());
    EXPECT_EQ(form->ItemLayer, nullptr);
    EXPECT_TRUE(DialogsShown.size() == 1u && Errors.empty());
}

TEST_F(ShortcutTest, KeysArrivingDuringAnExportDoNothingUnderIt) {
    LoadItem();
    form->UpX->Step(1);
    form->ZoomBar->SetFocus();
    const std::string fileName = Folder.Path() + "/out.bmp";
    // The keys wait in the queue when the dialog closes: the export's own message run meets them.
    SetPictureDialogRunner([&](const PictureDialogSettings& settings, QWidget*) {
        DialogsShown.push_back(settings);
        for (const QKeyCombination key : {Qt::CTRL | Qt::Key_Z, Qt::CTRL | Qt::Key_O,
                                          Qt::CTRL | Qt::Key_S, Qt::CTRL | Qt::Key_Q}) {
            QCoreApplication::postEvent(
                QApplication::focusWidget(),
                new QKeyEvent(QEvent::KeyPress, key.key(), key.keyboardModifiers()));
        }
        return PictureDialogAnswer{true, fileName};
    });
    DialogsShown.clear();
    Click(form->btnSave);

    EXPECT_EQ(DialogTitles(), std::vector<std::string>{"Save pisture to :"});
    EXPECT_EQ(form->Label1->Caption(), "X: 1");
    EXPECT_FALSE(form->Closed());
    EXPECT_EQ(ReadWholeFile(fileName).size(), 54u + ExportWidth * ExportHeight * 4);
}

TEST_F(ShortcutTest, TheButtonsTooltipsNameTheirKeys) {
    for (const auto& [button, text] :
         {std::pair{form->btnLoad, "Load the item picture (Ctrl+O)"},
          std::pair{form->btnSave, "Save the item picture (Ctrl+S)"}}) {
        QWidget* widget = button->Widget();
        // Shown as the window shows a tooltip: asked of the control under the pointer.
        const QPoint at(5, 5);
        QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &help);
        EXPECT_EQ(QToolTip::text().toStdString(), text);
        QToolTip::hideText();
    }
    EXPECT_TRUE(form->btnBlend->Widget()->toolTip().isEmpty());
}

}  // namespace
