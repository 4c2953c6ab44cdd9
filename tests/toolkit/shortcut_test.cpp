// Shortcuts: a button's and an action's key act from anywhere in the window, while the button is
// enabled and no handler runs; a button's tooltip names its key.

#include "toolkit/action.h"
#include "toolkit/dispatch.h"
#include "toolkit/standard_controls.h"
#include "toolkit_fixture.h"

namespace {

class ShortcutTest : public ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        button = form->Create<TButton>();
        button->SetBounds(10, 10, 60, 25);
        button->OnClick = [this](TObject*) { ++clicks; };
        focused = form->Create<TButton>();
        focused->SetBounds(10, 50, 60, 25);
        Show();
        focused->SetFocus();
    }

    static void Press(QKeyCombination key) {
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
    }

    TButton* button = nullptr;
    TButton* focused = nullptr;
    int clicks = 0;
};

TEST_F(ShortcutTest, AButtonsKeyClicksItWhileItIsEnabled) {
    button->SetShortCut(Qt::CTRL | Qt::Key_O);
    Press(Qt::CTRL | Qt::Key_O);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(focused->Focused());

    button->SetEnabled(false);
    Press(Qt::CTRL | Qt::Key_O);
    // A key that runs while a handler runs would change things under it.
    button->SetEnabled(true);
    Dispatch([] { Press(Qt::CTRL | Qt::Key_O); });
    Press(Qt::Key_O);
    Press(Qt::CTRL | Qt::SHIFT | Qt::Key_O);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ShortcutTest, AButtonsTooltipIsItsHintAndItsKey) {
    const auto toolTip = [this] { return button->Widget()->toolTip().toStdString(); };
    EXPECT_EQ(toolTip(), "");
    button->SetShortCut(Qt::CTRL | Qt::Key_S);
    EXPECT_EQ(toolTip(), "(Ctrl+S)");
    button->SetHint("Save it");
    EXPECT_EQ(toolTip(), "Save it (Ctrl+S)");
}

TEST_F(ShortcutTest, AnActionsKeyRunsItFromAnywhereInTheWindow) {
    auto* action = form->Create<TAction>();
    action->SetShortCut(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    int runs = 0;
    action->OnExecute = [&](TObject* sender) {
        EXPECT_EQ(sender, action);
        ++runs;
    };
    Press(Qt::CTRL | Qt::Key_Z);
    Press(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    button->SetFocus();
    Press(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    Dispatch([] { Press(Qt::CTRL | Qt::SHIFT | Qt::Key_Z); });
    EXPECT_EQ(runs, 2);
}

}  // namespace
