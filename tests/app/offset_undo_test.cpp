// Undo and redo of the item's offset: what one step is, and that each goes through the arrow
// controls as a step of theirs does.

#include <QKeyEvent>
#include <QToolButton>
#include <vector>

#include "item_fixture.h"

namespace {

// The loaded pattern's size; ExpectOffset adds it to the offset for the layer's far corner, so
// offset (12, 0) expects the rectangle (12, 0, 32, 10).
constexpr int ItemWidth = 20;
constexpr int ItemHeight = 10;

// The inputs Run turns into events: Nudge is Ctrl plus an arrow key, TenNudge adds Shift (the
// cases expect it to move ten), Arrow clicks an up-down button, Drag is a middle-button drag, and
// Undo and Redo are Ctrl+Z and Ctrl+Shift+Z.
enum class Do { Nudge, TenNudge, Arrow, Drag, Undo, Redo };

// One input and the offset expected right after it; Undo and Redo ignore direction, and the cases
// pass Back there.
struct Act {
    Do action;
    QPoint direction;  // of a nudge or an arrow (right is (1, 0), up (0, -1)); a drag's extent
    QPoint after;      // the offset it leaves
};

// A named list of acts; the name becomes the parameterised test's name through the generator
// passed to the instantiation.
struct UndoCase {
    const char* name;
    std::vector<Act> acts;
};

// Found by gtest for printing the parameter, so a failing case is reported by its name rather than
// as raw bytes.
void PrintTo(const UndoCase& c, std::ostream* os) {
    *os << c.name;
}

class UndoTest : public ItemTest {
  protected:
    // Every test that reads the layer calls this first; ExpectOffset reads the item layer's
    // location.
    void LoadItem() { Load(Write("item.bmp", Pattern(ItemWidth, ItemHeight))); }

    // A key as the window delivers it, to the control with the focus.
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        // Goes to whatever has the focus; GoesBackAndForthByWholeSteps focuses the zoom bar and
        // afterwards expects its position still 1, so these shortcuts must not move it.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        // Lets the handlers run before the caller checks the offset.
        Application->ProcessMessages();
    }

    // Any horizontal direction picks UpX, otherwise UpY; then the child button with the matching
    // arrow is returned, so Up (0, -1) gives UpY's up arrow. With no match it records a failure
    // and returns null.
    QToolButton* ArrowButton(QPoint direction) {
        const TUpDown* upDown = direction.x() != 0 ? form->UpX : form->UpY;
        const Qt::ArrowType type = direction.x() > 0   ? Qt::RightArrow
                                   : direction.x() < 0 ? Qt::LeftArrow
                                   : direction.y() < 0 ? Qt::UpArrow
                                                       : Qt::DownArrow;
        for (auto* button : upDown->Widget()->findChildren<QToolButton*>()) {
            if (button->arrowType() == type) return button;
        }
        ADD_FAILURE() << "no such arrow";
        return nullptr;
    }

    // The same direction-to-arrow mapping as ArrowButton; a negative y is up because screen y
    // grows downward.
    static Qt::Key ArrowKey(QPoint direction) {
        return direction.x() > 0   ? Qt::Key_Right
               : direction.x() < 0 ? Qt::Key_Left
               : direction.y() < 0 ? Qt::Key_Up
                                   : Qt::Key_Down;
    }

    // Positions are inside the view and go through InWindow to the window's coordinates.
    void MiddlePress(QPoint at) { QTest::mousePress(Window(), Qt::MiddleButton, {}, InWindow(at)); }
    void MoveTo(QPoint at) {
        QTest::mouseMove(Window(), InWindow(at));
        // The move must be handled before the release, or the drag would end where it began.
        Application->ProcessMessages();
    }
    void MiddleRelease(QPoint at) {
        QTest::mouseRelease(Window(), Qt::MiddleButton, {}, InWindow(at));
    }

    // Turns one act into real input; a Drag's direction is its extent in pixels, so {4, 0} from
    // offset 1 leaves 5.
    void Run(const Act& act) {
        // A fixed start point: only the difference between press and release moves the item.
        static const QPoint dragFrom(100, 100);
        switch (act.action) {
            case Do::Nudge:
                return Key(ArrowKey(act.direction), Qt::ControlModifier);
            case Do::TenNudge:
                return Key(ArrowKey(act.direction), Qt::ControlModifier | Qt::ShiftModifier);
            case Do::Arrow:
                QTest::mouseClick(ArrowButton(act.direction), Qt::LeftButton);
                return;
            case Do::Drag:
                MiddlePress(dragFrom);
                MoveTo(dragFrom + act.direction);
                return MiddleRelease(dragFrom + act.direction);
            case Do::Undo:
                return Key(Qt::Key_Z, Qt::ControlModifier);
            case Do::Redo:
                return Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        }
    }

    // The offset as the arrow controls and everything after them hold it.
    void ExpectOffset(QPoint offset) {
        // Checks each place the offset appears: the form's fields, both labels, both edits with Y
        // negated (offset (1, -1) puts "1" in Edit2), and the layer's rectangle.
        EXPECT_EQ(QPoint(form->OffsetX, form->OffsetY), offset);
        EXPECT_EQ(form->Label1->Caption(), "X: " + std::to_string(offset.x()));
        EXPECT_EQ(form->Label2->Caption(), "Y: " + std::to_string(offset.y()));
        EXPECT_EQ(form->Edit1->Text(), std::to_string(offset.x()));
        EXPECT_EQ(form->Edit2->Text(), std::to_string(-offset.y()));
        EXPECT_EQ(form->ItemLayer->Location(),
                  (TFloatRect{double(offset.x()), double(offset.y()),
                              double(offset.x() + ItemWidth), double(offset.y() + ItemHeight)}));
    }
};

// Joins the fixture with the list of cases as its parameter.
class UndoStepTest : public UndoTest, public ::testing::WithParamInterface<UndoCase> {};

// Each case starts from a fresh load at (0, 0) with the zoom bar focused, so the keys go through
// the window as a user's would.
TEST_P(UndoStepTest, GoesBackAndForthByWholeSteps) {
    LoadItem();
    form->ZoomBar->SetFocus();
    int index = 0;
    for (const Act& act : GetParam().acts) {
        // Numbers the acts from 0, so a failure names the act whose offset differed.
        SCOPED_TRACE("act " + std::to_string(index++));
        Run(act);
        ExpectOffset(act.after);
    }
    // Arrow keys with Ctrl must not reach the focused zoom bar, which starts at 1.
    EXPECT_EQ(form->ZoomBar->Position(), 1);
    EXPECT_TRUE(Errors.empty());
}

// Back is (0, 0), the direction the cases give undo and redo, which ignore it.
constexpr QPoint Right(1, 0), Left(-1, 0), Up(0, -1), Down(0, 1), Back;

// The cases trace runs: in the first, moves of 1, 1 and 10 to the right make one step, so one undo
// goes from 12 to 0, the second finds nothing, and one redo brings back 12. In
// ChangesThatMoveNothingAreNoSteps the cases expect -300 as the farthest left, so the later left
// moves change nothing and add no step.
INSTANTIATE_TEST_SUITE_P(Runs, UndoStepTest,
                         ::testing::Values(UndoCase{"NudgesInOneDirectionAreOneStep",
                                                    {{Do::Nudge, Right, {1, 0}},
                                                     {Do::Nudge, Right, {2, 0}},
                                                     {Do::TenNudge, Right, {12, 0}},
                                                     {Do::Undo, Back, {0, 0}},
                                                     {Do::Undo, Back, {0, 0}},
                                                     {Do::Redo, Back, {12, 0}},
                                                     {Do::Redo, Back, {12, 0}}}},
                                           UndoCase{"EachNewDirectionIsAStep",
                                                    {{Do::Nudge, Right, {1, 0}},
                                                     {Do::Nudge, Right, {2, 0}},
                                                     {Do::Nudge, Left, {1, 0}},
                                                     {Do::Nudge, Up, {1, -1}},
                                                     {Do::TenNudge, Down, {1, 9}},
                                                     {Do::Undo, Back, {1, -1}},
                                                     {Do::Undo, Back, {1, 0}},
                                                     {Do::Undo, Back, {2, 0}},
                                                     {Do::Undo, Back, {0, 0}}}},
                                           UndoCase{"ArrowsAndKeysInOneDirectionAreOneRun",
                                                    {{Do::Arrow, Right, {1, 0}},
                                                     {Do::Nudge, Right, {2, 0}},
                                                     {Do::Arrow, Right, {3, 0}},
                                                     {Do::Arrow, Up, {3, -1}},
                                                     {Do::Arrow, Up, {3, -2}},
                                                     {Do::Undo, Back, {3, 0}},
                                                     {Do::Undo, Back, {0, 0}}}},
                                           UndoCase{"EachDragIsAStepAndEndsARun",
                                                    {{Do::Nudge, Right, {1, 0}},
                                                     {Do::Drag, {4, 0}, {5, 0}},
                                                     {Do::Drag, {5, -2}, {10, -2}},
                                                     {Do::Nudge, Right, {11, -2}},
                                                     {Do::Undo, Back, {10, -2}},
                                                     {Do::Undo, Back, {5, 0}},
                                                     {Do::Undo, Back, {1, 0}},
                                                     {Do::Undo, Back, {0, 0}}}},
                                           UndoCase{"ChangesThatMoveNothingAreNoSteps",
                                                    {{Do::Drag, {-400, 0}, {-300, 0}},
                                                     {Do::Nudge, Left, {-300, 0}},
                                                     {Do::Drag, {-9, 0}, {-300, 0}},
                                                     {Do::Arrow, Up, {-300, -1}},
                                                     {Do::Undo, Back, {-300, 0}},
                                                     {Do::Undo, Back, {0, 0}}}},
                                           UndoCase{"AChangeAfterUndoDropsWhatRedoWouldDo",
                                                    {{Do::Nudge, Right, {1, 0}},
                                                     {Do::Nudge, Down, {1, 1}},
                                                     {Do::Undo, Back, {1, 0}},
                                                     {Do::Nudge, Left, {0, 0}},
                                                     {Do::Redo, Back, {0, 0}},
                                                     {Do::Undo, Back, {1, 0}},
                                                     {Do::Undo, Back, {0, 0}}}},
                                           UndoCase{"AfterUndoOrRedoARunStartsAfresh",
                                                    {{Do::Nudge, Right, {1, 0}},
                                                     {Do::Nudge, Right, {2, 0}},
                                                     {Do::Undo, Back, {0, 0}},
                                                     {Do::Arrow, Right, {1, 0}},
                                                     {Do::Nudge, Down, {1, 1}},
                                                     {Do::Undo, Back, {1, 0}},
                                                     {Do::Redo, Back, {1, 1}},
                                                     {Do::Nudge, Down, {1, 2}},
                                                     {Do::Undo, Back, {1, 1}},
                                                     {Do::Undo, Back, {1, 0}},
                                                     {Do::Undo, Back, {0, 0}}}}),
                         [](const auto& test) { return std::string(test.param.name); });

// Holding the right arrow past its repeat delay makes several moves, all of which count as one
// step.
TEST_F(UndoTest, AHeldArrowIsOneStep) {
    LoadItem();
    QToolButton* right = ArrowButton(Right);
    QTest::mousePress(right, Qt::LeftButton);
    QTest::qWait(600);  // the first step, then repeats after 300 ms every 50 ms
    QTest::mouseRelease(right, Qt::LeftButton);
    // More than two moves shows the repeat ran, so the undo that follows covers more than a single
    // click.
    ASSERT_GT(form->OffsetX, 2);
    Run({Do::Undo, Back, {}});
    ExpectOffset({0, 0});
}

// An undo in the middle of a drag ends it: later moves and the release do not move the item, and
// redo restores the 5 pixels dragged before the undo.
TEST_F(UndoTest, UndoLetsGoOfTheItemBeingDragged) {
    LoadItem();
    MiddlePress({50, 50});
    MoveTo({55, 50});
    ExpectOffset({5, 0});
    Run({Do::Undo, Back, {}});
    ExpectOffset({0, 0});
    MoveTo({58, 52});
    MiddleRelease({58, 52});
    ExpectOffset({0, 0});
    Run({Do::Redo, Back, {}});
    ExpectOffset({5, 0});
}

// A successful reload, even of the same file, leaves undo with no drag to go back to; a load that
// fails reports one error and keeps both offset and history.
TEST_F(UndoTest, ALoadStartsANewHistoryAndAFailedOneKeepsIt) {
    LoadItem();
    Run({Do::Drag, {3, 4}, {}});
    // Reloads the file already shown, by the picture's own file name.
    Load(form->oPicture->FileName());
    Run({Do::Undo, Back, {}});
    ExpectOffset({0, 0});

    Run({Do::Nudge, Right, {}});
    // Five bytes that begin like a bitmap and stop, so the load fails.
    Load(Folder.Write("broken.bmp", {'B', 'M', 1, 2, 3}));
    ASSERT_EQ(Errors.size(), 1u);
    ExpectOffset({1, 0});
    Run({Do::Undo, Back, {}});
    ExpectOffset({0, 0});
}

// No item is loaded, so undo and redo find nothing: the labels keep 0 and nothing is reported.
TEST_F(UndoTest, BeforeALoadTheKeysDoNothing) {
    form->ZoomBar->SetFocus();
    Run({Do::Undo, Back, {}});
    Run({Do::Redo, Back, {}});
    EXPECT_EQ(form->Label1->Caption(), "X: 0");
    EXPECT_EQ(form->Label2->Caption(), "Y: 0");
    EXPECT_EQ(form->ZoomBar->Position(), 1);
    EXPECT_TRUE(Errors.empty());
}

}  // namespace
