// The window: its frame and size, the first focus, the Tab cycle, and its close.

#include <QRadioButton>

#include "toolkit/radio_group.h"
#include "toolkit/standard_controls.h"
#include "toolkit_fixture.h"

namespace {

using FormTest = ToolkitTest;

// Equal minimum and maximum sizes of 300x200 are what keep the window from being resized, so the
// frame offers minimise and close but no maximise.
TEST_F(FormTest, FixedSizeWithMinimiseAndCloseButNoMaximise) {
    const Qt::WindowFlags flags = form->Widget()->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form->Widget()->minimumSize(), QSize(300, 200));
    EXPECT_EQ(form->Widget()->maximumSize(), QSize(300, 200));
    form->SetColor(clBtnFace);
    EXPECT_EQ(form->Widget()->palette().color(QPalette::Window), QColor(0xF0, 0xF0, 0xF0));
}

// Each added button sits on one row at the top of the form, 40x25, so buttons placed 50 pixels
// apart never overlap.
class TabOrderTest : public FormTest {
  protected:
    TButton* AddButton(int left) {
        auto* button = form->Create<TButton>();
        button->SetBounds(left, 10, 40, 25);
        return button;
    }
    // The key goes to whichever widget holds the focus now, so each press carries on from where
    // the last one left it.
    void Tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
};

TEST_F(TabOrderTest, FirstEnabledVisibleTabStopTakesTheFocusThenTabFollowsTheOrder) {
    // Created in one order, tabbed in another.
    TButton* disabled = AddButton(10);
    TButton* b = AddButton(60);
    auto* group = form->Create<TRadioGroup>();
    group->SetBounds(10, 50, 160, 60);
    group->SetColumns(2);
    group->SetItems({"One", "Two", "Three", "Four"});
    group->SetItemIndex(2);
    TButton* noStop = AddButton(110);
    TButton* a = AddButton(160);
    disabled->SetEnabled(false);
    noStop->SetTabStop(false);
    // Traced: disabled can't take the focus, so the first focus goes to a; Tab passes over noStop
    // to group, then to b, then wraps, skips disabled again and comes back to a.
    form->SetTabOrder({disabled, a, noStop, group, b});
    Show();

    std::vector<TControl*> seen{form->ActiveControl()};
    for (int i = 0; i < 3; ++i) {
        Tab();
        seen.push_back(form->ActiveControl());
    }
    EXPECT_EQ(seen, (std::vector<TControl*>{a, group, b, a}));
    Tab();
    // Tabbing into the group lands on its checked button, item 2, not on its first.
    EXPECT_EQ(static_cast<QRadioButton*>(QApplication::focusWidget())->text(), "Three");
}

TEST_F(FormTest, CloseRunsOnCloseOnceAndHidesTheWindow) {
    int closes = 0;
    form->OnClose = [&](TObject* sender, TCloseAction& action) {
        EXPECT_EQ(sender, form.get());
        // The action arrives as caHide unless the handler changes it.
        EXPECT_EQ(action, TCloseAction::caHide);
        ++closes;
    };
    Show();
    form->Close();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(form->Widget()->isVisible());
}

TEST_F(FormTest, CloseActionNoneKeepsTheWindow) {
    // Setting caNone refuses the close.
    form->OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caNone; };
    Show();
    form->Close();
    EXPECT_TRUE(form->Widget()->isVisible());
}

}  // namespace
