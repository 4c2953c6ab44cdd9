// Nudging the item from the keyboard: Ctrl with an arrow key steps as the matching arrow does,
// Ctrl+Shift ten steps, whichever control has the focus.

#include <QApplication>
#include <QKeyEvent>

#include "item_fixture.h"

namespace {

// Tests of Ctrl with an arrow key stepping the item one pixel and Ctrl+Shift ten pixels, while the
// focused control keeps its own value. Press delivers the key events to the focused widget, as the
// window would, and StartAt sets the arrow controls to a starting offset. ExpectOffset then checks
// the labels, the form's offset fields and the layer's location together. The cases cover repeats,
// the ±300 limit, keys with Alt or without Ctrl, keys before any load and a key that arrives
// during an export.
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

class NudgeTest : public ItemTest {
  protected:
    // A key held for presses presses (the first one, then the keyboard's repeats) and released,
    // delivered as the window delivers it: to the control with the focus.
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers, int presses = 1) {
        // The events go straight to the focused widget, so a focus must exist or the press would
        // reach nothing.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        for (int i = 0; i < presses; ++i) {
            // The last argument marks every press after the first as an autorepeat, as a held key
            // sends them.
            QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), i > 0);
            QApplication::sendEvent(focus, &press);
        }
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(focus, &release);
    }

    // The arrow controls' positions for an item offset.
    void StartAt(int offsetX, int offsetY) {
        form->UpX->SetPosition(offsetX);
        // UpY's position is the Y offset negated: an offset of 7 sets UpY to -7, because the upper
        // arrow raises the position and moves the item up.
        form->UpY->SetPosition(-offsetY);
    }

    void ExpectOffset(int x, int y) {
        EXPECT_EQ(form->Label1->Caption(), "X: " + std::to_string(x));
        EXPECT_EQ(form->Label2->Caption(), "Y: " + std::to_string(y));
        EXPECT_EQ(QPoint(form->OffsetX, form->OffsetY), QPoint(x, y));
        // The right and bottom edges are the offset plus the 20-by-10 item size.
        EXPECT_EQ(form->ItemLayer->Location(),
                  (TFloatRect{float(x), float(y), float(x + ItemWidth), float(y + ItemHeight)}));
    }

    void LoadItem() { Load(Write("item.bmp", Pattern(ItemWidth, ItemHeight))); }

    static constexpr int ItemWidth = 20;
    static constexpr int ItemHeight = 10;
};

struct NudgeCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int presses;  // the first press and the keyboard's repeats while the key is held
    // The offset set before the keys, and the offset expected after them.
    QPoint start, end;
};

// gtest prints each case by its name rather than as raw bytes.
void PrintTo(const NudgeCase& c, std::ostream* os) {
    *os << c.name;
}

class NudgeKeyTest : public NudgeTest, public ::testing::WithParamInterface<NudgeCase> {};

TEST_P(NudgeKeyTest, StepsTheArrowControlAndLeavesTheFocusedZoomBarAlone) {
    const NudgeCase& c = GetParam();
    LoadItem();
    StartAt(c.start.x(), c.start.y());
    // With the zoom bar focused, the arrows would change the zoom if the bar took them. The zoom
    // must stay at 1 and its caption must not change.
    form->ZoomBar->SetFocus();
    Press(c.key, c.modifiers, c.presses);

    ExpectOffset(c.end.x(), c.end.y());
    EXPECT_EQ(form->ZoomBar->Position(), 1);
    EXPECT_EQ(form->Label4->Caption(), "Zoom 4x (0, 0)");
    EXPECT_TRUE(Errors.empty());
}

// Ten-pixel steps clamp at ±300. For example, 295+10 stops at 300, -291-10 at -300 and 275+4*10 at
// 300. Three held Ctrl+Shift+Up presses from 7 give 7-30=-23.
INSTANTIATE_TEST_SUITE_P(
    Keys, NudgeKeyTest,
    ::testing::Values(
        NudgeCase{"Right", Qt::Key_Right, Ctrl, 1, {0, 0}, {1, 0}},
        NudgeCase{"Left", Qt::Key_Left, Ctrl, 1, {0, 0}, {-1, 0}},
        NudgeCase{"Up", Qt::Key_Up, Ctrl, 1, {0, 0}, {0, -1}},
        NudgeCase{"Down", Qt::Key_Down, Ctrl, 1, {0, 0}, {0, 1}},
        NudgeCase{"KeypadRight", Qt::Key_Right, Ctrl | Qt::KeypadModifier, 1, {4, 5}, {5, 5}},
        NudgeCase{"ShiftRight", Qt::Key_Right, CtrlShift, 1, {3, 4}, {13, 4}},
        NudgeCase{"ShiftLeft", Qt::Key_Left, CtrlShift, 1, {3, 4}, {-7, 4}},
        NudgeCase{"ShiftUp", Qt::Key_Up, CtrlShift, 1, {3, 4}, {3, -6}},
        NudgeCase{"ShiftDown", Qt::Key_Down, CtrlShift, 1, {3, 4}, {3, 14}},
        NudgeCase{"HeldRight", Qt::Key_Right, Ctrl, 6, {-2, 0}, {4, 0}},
        NudgeCase{"HeldShiftUp", Qt::Key_Up, CtrlShift, 3, {0, 7}, {0, -23}},
        NudgeCase{"RightAtTheLimit", Qt::Key_Right, Ctrl, 1, {300, 0}, {300, 0}},
        NudgeCase{"ShiftRightStopsAtTheLimit", Qt::Key_Right, CtrlShift, 1, {295, 0}, {300, 0}},
        NudgeCase{"ShiftLeftStopsAtTheLimit", Qt::Key_Left, CtrlShift, 1, {-291, 0}, {-300, 0}},
        NudgeCase{"HeldDownStopsAtTheLimit", Qt::Key_Down, CtrlShift, 4, {0, 275}, {0, 300}},
        NudgeCase{"ShiftUpStopsAtTheLimit", Qt::Key_Up, CtrlShift, 1, {0, -299}, {0, -300}},
        NudgeCase{"ShiftUpBackToZero", Qt::Key_Up, CtrlShift, 1, {0, 10}, {0, 0}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(NudgeTest, KeysWithoutCtrlOrWithAltStayWithTheFocusedControl) {
    LoadItem();
    // Plain Right, Shift+Right and Ctrl+Alt+Right all reach the track bar, which moves, while the
    // offset stays at 0.
    form->TrackBar->SetFocus();
    Press(Qt::Key_Right, Qt::NoModifier);
    Press(Qt::Key_Right, Qt::ShiftModifier);
    Press(Qt::Key_Right, Ctrl | Qt::AltModifier);
    ExpectOffset(0, 0);
    EXPECT_GT(form->TrackBar->Position(), 0);
}

TEST_F(NudgeTest, NoFocusedControlReactsAsWell) {
    LoadItem();
    form->TrackBar->SetPosition(100);
    form->ColorListBox->SetSelected(clNavy);
    std::vector<QWidget*> focusable = {form->TrackBar->Widget(), form->ZoomBar->Widget(),
                                       form->grpGump->TabStopWidget(), form->ColorListBox->Widget(),
                                       form->btnBlend->Widget()};
    // Each round nets one pixel left (+1-1-1) and nine down (+10-1). After five controls the
    // offset is (-5, 45).
    int x = 0;
    int y = 0;
    for (QWidget* control : focusable) {
        control->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), control);
        Press(Qt::Key_Right, Ctrl);
        Press(Qt::Key_Down, CtrlShift);
        Press(Qt::Key_Left, Ctrl);
        Press(Qt::Key_Left, Ctrl);
        Press(Qt::Key_Up, Ctrl);
        // The nudge keys must not move the focus off the control.
        EXPECT_EQ(QApplication::focusWidget(), control);
        x -= 1;
        y += 9;
        ExpectOffset(x, y);
    }
    // Every control that held the focus keeps its own value.
    EXPECT_EQ(form->TrackBar->Position(), 100);
    EXPECT_EQ(form->ZoomBar->Position(), 1);
    EXPECT_EQ(form->grpGump->ItemIndex(), 0);
    EXPECT_EQ(form->ColorListBox->Selected(), clNavy);
    EXPECT_EQ(form->btnBlend->Caption(), "Blend");
}

TEST_F(NudgeTest, BeforeALoadTheKeysMoveNothingAndAreTheFocusedControlsOwn) {
    form->ZoomBar->SetFocus();
    Press(Qt::Key_Right, Ctrl);
    // Before a load, Ctrl+Right goes to the focused zoom bar, moving it from 1 to 2.
    EXPECT_EQ(form->ZoomBar->Position(), 2);
    Press(Qt::Key_Down, CtrlShift);
    EXPECT_EQ(form->Edit1->Text(), "0");
    EXPECT_EQ(form->Edit2->Text(), "0");
    EXPECT_EQ(form->Label1->Caption(), "X: 0");
    EXPECT_EQ(form->Label2->Caption(), "Y: 0");
    EXPECT_EQ(QPoint(form->OffsetX, form->OffsetY), QPoint(0, 0));
}

TEST_F(NudgeTest, AKeyArrivingDuringAnExportMovesNothingUnderIt) {
    // A single colour over the whole item lets one channel tell item pixels from the rest.
    const ItemPicture item{ItemWidth, ItemHeight, [](int, int) { return Color32(200, 100, 60); }};
    Load(Write("item.bmp", item));
    StartAt(2, 3);
    form->ZoomBar->SetFocus();
    const std::string fileName = Folder.Path() + "/out.bmp";
    // The key waits in the queue when the dialog closes: the export's own message run meets it.
    SetPictureDialogRunner([&](const PictureDialogSettings&, QWidget*) {
        // postEvent only queues the key, so it is handled during the export rather than before the
        // dialog returns.
        QCoreApplication::postEvent(QApplication::focusWidget(),
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Ctrl));
        return PictureDialogAnswer{true, fileName};
    });
    Click(form->btnSave);

    ExpectOffset(2, 3);
    EXPECT_EQ(form->ZoomBar->Position(), 1);
    const std::vector<std::uint8_t> bytes = ReadWholeFile(fileName);
    // The export is a 54-byte header followed by four bytes per pixel.
    ASSERT_EQ(bytes.size(), 54u + ExportWidth * ExportHeight * 4);
    // Red is the third byte of each four-byte pixel. The item drawn at offset (2,3) gives 200
    // there, and the first pixel right of it gives 0.
    const auto red = [&](int x, int y) { return bytes[54 + (y * ExportWidth + x) * 4 + 2]; };
    EXPECT_EQ(red(2, 3), 200);
    EXPECT_EQ(red(2 + ItemWidth, 3), 0);

    // Once the export is over, the same key moves the item as usual.
    Press(Qt::Key_Right, Ctrl);
    ExpectOffset(3, 3);
}

}  // namespace
