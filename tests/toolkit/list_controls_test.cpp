// The radio group and the colour list: layout, selection, and which selections report.

#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>

#include "shown_pixels.h"
#include "toolkit/color_list_box.h"
#include "toolkit/radio_group.h"
#include "toolkit_fixture.h"

namespace {

// The group is built and shown before each test with its first item selected; every OnClick
// records the ItemIndex at that moment, so a test sees both how many clicks came and what each one
// reported.
class RadioGroupTest : public ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        group = form->Create<TRadioGroup>();
        group->SetBounds(8, 8, 161, 60);
        group->SetCaption(" Background : ");
        group->SetColumns(2);
        group->SetItems({"Man", "Woman", "Elf (Man)", "Elf (Woman)"});
        // Set before OnClick is assigned, so clicks always starts empty.
        group->SetItemIndex(0);
        group->OnClick = [this](TObject*) { clicks.push_back(group->ItemIndex()); };
        Show();
    }
    // Relies on findChildren returning the buttons in item order.
    QRadioButton* Button(int index) {
        return group->Widget()->findChildren<QRadioButton*>().at(index);
    }

    TRadioGroup* group = nullptr;
    std::vector<int> clicks;  // ItemIndex at each OnClick
};

// With four items in two columns, items 0 and 1 make the left column and items 2 and 3 the right
// one, so item 2 shares its row with item 0.
TEST_F(RadioGroupTest, ItemsFillTheLeftColumnFirst) {
    EXPECT_EQ(Button(0)->text(), "Man");
    EXPECT_EQ(Button(0)->x(), Button(1)->x());
    EXPECT_LT(Button(0)->y(), Button(1)->y());
    EXPECT_EQ(Button(2)->x(), Button(3)->x());
    EXPECT_GT(Button(2)->x(), Button(0)->x());
    EXPECT_EQ(Button(2)->y(), Button(0)->y());
    EXPECT_EQ(static_cast<QGroupBox*>(group->Widget())->title(), " Background : ");
}

// Only the first click counts: clicking the already checked button and choosing by SetItemIndex
// both leave clicks at {1}.
TEST_F(RadioGroupTest, OnlyTheUsersChoiceOfAnotherItemClicks) {
    QTest::mouseClick(Button(1), Qt::LeftButton);
    QTest::mouseClick(Button(1), Qt::LeftButton);  // already selected
    group->SetItemIndex(2);                        // the program's choice
    EXPECT_EQ(clicks, std::vector<int>{1});
    EXPECT_EQ(group->ItemIndex(), 2);
    EXPECT_TRUE(Button(2)->isChecked());
}

TEST_F(RadioGroupTest, ArrowKeysSelectAndClick) {
    group->SetItemIndex(2);
    Button(2)->setFocus();
    // Down moves the selection and the focus together, from item 2 to item 3, and reports the new
    // index.
    QTest::keyClick(Button(2), Qt::Key_Down);
    EXPECT_EQ(clicks, std::vector<int>{3});
    EXPECT_TRUE(Button(3)->hasFocus());
}

// Only the checked button accepts Tab, so Tab enters the group once; SetFocus on the group lands
// on that button, and ActiveControl names the group rather than the button.
TEST_F(RadioGroupTest, TheSelectedButtonIsTheOneTabStop) {
    group->SetItemIndex(1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ((Button(i)->focusPolicy() & Qt::TabFocus) == Qt::TabFocus, i == 1) << i;
    }
    group->SetFocus();
    EXPECT_TRUE(Button(1)->hasFocus());
    EXPECT_EQ(form->ActiveControl(), group);
}

// The group reads its frame picture itself; on screen it must not differ by a pixel from the
// frame the application's style draws for any other group box.
TEST_F(ToolkitTest, AGroupsFrameIsTheOneTheStyleDraws) {
    auto* group = form->Create<TRadioGroup>();
    group->SetBounds(8, 8, 161, 60);
    group->SetCaption(" Background : ");
    // A plain box with the same size and title, placed below so the two don't overlap; the form's
    // widget owns it.
    auto* plain = new QGroupBox(" Background : ", form->Widget());
    plain->setGeometry(8, 100, 161, 60);
    Show();
    const QImage shown = Shown(group->Widget());
    EXPECT_EQ(shown, Shown(plain));
    // Pixel 0 lies on the frame's left edge and pixel 80 inside it, so a difference shows that the
    // equal images above aren't both blank.
    EXPECT_NE(shown.pixel(0, 40), shown.pixel(80, 40));  // a frame is drawn at all
}

using ColorListBoxTest = ToolkitTest;

TEST_F(ColorListBoxTest, SixteenNamedRowsAndTheSelectedColour) {
    auto* box = form->Create<TColorListBox>();
    box->SetBounds(10, 10, 103, 60);
    auto* list = static_cast<QListWidget*>(box->Widget());
    ASSERT_EQ(list->count(), 16);
    for (int row = 0; row < 16; ++row) {
        // Rows follow StandardColors in order, so clLime is row 10 and clOlive row 3.
        EXPECT_EQ(list->item(row)->text().toStdString(), StandardColors[row].Name);
    }
    box->SetSelected(clLime);
    EXPECT_EQ(list->currentRow(), 10);
    EXPECT_EQ(box->Selected(), clLime);

    Show();
    list->scrollToItem(list->item(3));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(3)).center());
    EXPECT_EQ(box->Selected(), clOlive);
    // Neither Ctrl+click nor Ctrl+Space clears the selection: one row always stays selected.
    const auto selectedRows = [list] {
        std::vector<int> rows;
        for (const QListWidgetItem* item : list->selectedItems()) rows.push_back(list->row(item));
        return rows;
    };
    // A Ctrl+click on the one selected row would deselect it in a list that allows this; here row
    // 3 stays selected.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualItemRect(list->item(3)).center());
    EXPECT_EQ(selectedRows(), std::vector<int>{3});
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(selectedRows(), std::vector<int>{3});
    EXPECT_EQ(box->Selected(), clOlive);
}

}  // namespace
