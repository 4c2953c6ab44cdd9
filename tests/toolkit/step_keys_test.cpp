// Keys routed to an up-down from anywhere in its own window, and only there.

#include <QKeyEvent>
#include <QLineEdit>

#include "toolkit/standard_controls.h"
#include "toolkit/step_keys.h"
#include "toolkit/up_down.h"
#include "toolkit_fixture.h"

namespace {

// The up-down's associate edit is hidden, and TStepKeys binds Left and Right to the up-down. The
// visible edit, typing, is where keys are pressed.
class StepKeysTest : public ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        upDown = form->Create<TUpDown>(TUDOrientation::udHorizontal);
        edit = form->Create<TEdit>();
        edit->SetVisible(false);
        upDown->SetRange(-300, 300);
        upDown->SetAssociate(edit);
        form->Create<TStepKeys>(*upDown, Qt::Key_Left, Qt::Key_Right);
        typing = form->Create<TEdit>();
        typing->SetBounds(10, 10, 100, 21);
        Show();
    }

    TUpDown* upDown = nullptr;
    TEdit* edit = nullptr;
    TEdit* typing = nullptr;
};

// In its own window, Ctrl+Right steps the up-down from nothing to "1", and the line edit does not
// get the key, so its cursor stays at 0. In a second window, the same key leaves the up-down's
// edit at "1" and moves that window's cursor.
TEST_F(StepKeysTest, KeysElsewhereAreLeftToTheirWindow) {
    // A line edit moves its cursor by words on Ctrl+Left and Ctrl+Right.
    typing->SetText("one two");
    auto* line = static_cast<QLineEdit*>(typing->Widget());
    line->setFocus();
    line->setCursorPosition(0);
    QTest::keyClick(line, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(edit->Text(), "1");
    EXPECT_EQ(line->cursorPosition(), 0);

    // This form is local to the test, so it is destroyed before the fixture's TearDown.
    TForm other;
    auto* otherLine = new QLineEdit(QStringLiteral("one two"), other.Widget());
    other.Widget()->show();
    otherLine->setFocus();
    otherLine->setCursorPosition(0);
    QTest::keyClick(otherLine, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(edit->Text(), "1");
    EXPECT_GT(otherLine->cursorPosition(), 0);
}

}  // namespace
