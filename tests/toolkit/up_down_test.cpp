// The arrow pair bound to its edit: steps of one, no wrap, plain decimal text, auto-repeat.

#include <QElapsedTimer>
#include <QToolButton>
#include <cstdlib>

#include "toolkit/standard_controls.h"
#include "toolkit/up_down.h"
#include "toolkit_fixture.h"

namespace {

// Each test calls Build first, because the arrows the pair shows depend on the orientation it is
// created with.
class UpDownTest : public ToolkitTest {
  protected:
    void Build(TUDOrientation orientation) {
        upDown = form->Create<TUpDown>(orientation);
        upDown->SetBounds(100, 100, 24, 21);
        edit = form->Create<TEdit>();
        edit->SetBounds(60, 100, 30, 21);
        edit->SetText("0");
        // OnChange is attached after the edit is given "0", so texts starts empty and holds only
        // what later steps write.
        edit->OnChange = [this](TObject*) { texts.push_back(edit->Text()); };
        upDown->SetRange(-300, 300);
        upDown->SetAssociate(edit);
        Show();
    }
    // If no button matches, ADD_FAILURE marks the test failed, and the null it returns then
    // reaches the caller.
    QToolButton* Arrow(Qt::ArrowType type) {
        for (auto* button : upDown->Widget()->findChildren<QToolButton*>()) {
            if (button->arrowType() == type) return button;
        }
        ADD_FAILURE() << "no such arrow";
        return nullptr;
    }

    TUpDown* upDown = nullptr;
    TEdit* edit = nullptr;
    std::vector<std::string> texts;  // the edit's text at each of its OnChange
};

// In the horizontal pair the right arrow raises and the left arrow lowers, so from 0 the texts are
// 1, then 0, then -1.
TEST_F(UpDownTest, ArrowsStepByOneAndWriteTheValueIntoTheEdit) {
    Build(TUDOrientation::udHorizontal);
    QTest::mouseClick(Arrow(Qt::RightArrow), Qt::LeftButton);
    QTest::mouseClick(Arrow(Qt::LeftArrow), Qt::LeftButton);
    QTest::mouseClick(Arrow(Qt::LeftArrow), Qt::LeftButton);
    EXPECT_EQ(texts, (std::vector<std::string>{"1", "0", "-1"}));
    EXPECT_EQ(upDown->Position(), -1);
}

TEST_F(UpDownTest, UpperArrowRaisesTheVerticalValue) {
    Build(TUDOrientation::udVertical);
    QTest::mouseClick(Arrow(Qt::UpArrow), Qt::LeftButton);
    QTest::mouseClick(Arrow(Qt::UpArrow), Qt::LeftButton);
    QTest::mouseClick(Arrow(Qt::DownArrow), Qt::LeftButton);
    EXPECT_EQ(texts, (std::vector<std::string>{"1", "2", "1"}));
}

// The program's SetPosition(-300) writes "-300", the only text. The right arrow at 300 and the
// left arrow at -300 change nothing, and neither wraps to the other end.
TEST_F(UpDownTest, AtALimitAStepWritesNothingAndNeverWraps) {
    Build(TUDOrientation::udHorizontal);
    upDown->SetPosition(300);
    texts.clear();
    QTest::mouseClick(Arrow(Qt::RightArrow), Qt::LeftButton);
    upDown->SetPosition(-300);
    QTest::mouseClick(Arrow(Qt::LeftArrow), Qt::LeftButton);
    EXPECT_EQ(texts, std::vector<std::string>{"-300"});
    EXPECT_EQ(upDown->Position(), -300);
}

TEST_F(UpDownTest, StepsGoFromTheNumberTheEditHolds) {
    Build(TUDOrientation::udHorizontal);
    upDown->SetPosition(40);
    struct Case {
        const char* written;
        Qt::ArrowType arrow;
        const char* after;
    };
    // The cases share one edit and run in order. The "abc" case steps from 300, the value left by
    // the case before it. "9999" is out of range, so the left arrow goes from that same 300,
    // giving 299.
    const Case cases[] = {
        {"0", Qt::RightArrow, "1"},  // written over the value: the step goes from it
        {"0", Qt::LeftArrow, "-1"},
        {"300", Qt::RightArrow, "300"},  // at the limit: nothing changes
        {"abc", Qt::RightArrow, "abc"},  // no number: from the last value, 300, at the limit
        {"9999", Qt::LeftArrow, "299"},  // out of range: from the last value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        edit->SetText(c.written);
        QTest::mouseClick(Arrow(c.arrow), Qt::LeftButton);
        EXPECT_EQ(edit->Text(), c.after);
    }
}

// Only arrow steps that changed the value report. Step(-1, 10) from 0 reports btPrev with "-10".
// SetPosition(300) is not a step, and the up arrow at 300 changes nothing, so neither adds an
// entry.
TEST_F(UpDownTest, ClickFollowsEachStepThatChangedTheValueWithItsArrow) {
    Build(TUDOrientation::udVertical);
    std::vector<std::pair<TUDBtnType, std::string>> clicks;  // the arrow and the edit's text then
    upDown->OnClick = [&](TObject* sender, TUDBtnType button) {
        EXPECT_EQ(sender, upDown);
        clicks.emplace_back(button, edit->Text());
    };
    QTest::mouseClick(Arrow(Qt::UpArrow), Qt::LeftButton);
    QTest::mouseClick(Arrow(Qt::DownArrow), Qt::LeftButton);
    upDown->Step(-1, 10);
    upDown->SetPosition(300);                               // the program's, not a step
    QTest::mouseClick(Arrow(Qt::UpArrow), Qt::LeftButton);  // at the limit: no change
    using Clicks = std::vector<std::pair<TUDBtnType, std::string>>;
    EXPECT_EQ(clicks, (Clicks{{TUDBtnType::btNext, "1"},
                              {TUDBtnType::btPrev, "0"},
                              {TUDBtnType::btPrev, "-10"}}));
}

TEST_F(UpDownTest, TextIsPlainDecimalWithoutGrouping) {
    Build(TUDOrientation::udHorizontal);
    // The range is widened to plus or minus 5000 so that -1234 and 4321 fit; the edit must then
    // show them without separators.
    upDown->SetRange(-5000, 5000);
    upDown->SetPosition(-1234);
    EXPECT_EQ(edit->Text(), "-1234");
    upDown->SetPosition(4321);
    EXPECT_EQ(edit->Text(), "4321");
}

TEST_F(UpDownTest, DisabledArrowsDoNothing) {
    Build(TUDOrientation::udHorizontal);
    upDown->SetEnabled(false);
    QTest::mouseClick(Arrow(Qt::RightArrow), Qt::LeftButton);
    EXPECT_FALSE(Arrow(Qt::RightArrow)->isEnabled());
    // An empty texts shows that the click on the disabled arrow did not step.
    EXPECT_TRUE(texts.empty());
}

// The edit has the focus, and in the vertical pair Up raises and Down lowers, so from 0 the texts
// are 1, 0, -1.
TEST_F(UpDownTest, UpAndDownKeysStepWhileTheEditHasTheFocus) {
    Build(TUDOrientation::udVertical);
    edit->Widget()->setFocus();
    QTest::keyClick(edit->Widget(), Qt::Key_Up);
    QTest::keyClick(edit->Widget(), Qt::Key_Down);
    QTest::keyClick(edit->Widget(), Qt::Key_Down);
    EXPECT_EQ(texts, (std::vector<std::string>{"1", "0", "-1"}));
}

TEST_F(UpDownTest, HoldingAnArrowRepeatsStepsOfOneThatNeverGrow) {
    Build(TUDOrientation::udHorizontal);
    QToolButton* right = Arrow(Qt::RightArrow);
    QTest::mousePress(right, Qt::LeftButton);
    // qWait keeps processing events for 800 ms while the button is held down, so the repeat steps
    // can fire.
    QTest::qWait(800);
    QTest::mouseRelease(right, Qt::LeftButton);

    ASSERT_GE(texts.size(), 4u);  // the first step, then repeats after the delay
    // The walk starts at 0, the edit's text before the press, so the first step must also be
    // exactly 1.
    int previous = 0;
    for (const std::string& text : texts) {
        const int value = std::stoi(text);
        EXPECT_EQ(value - previous, 1) << text;
        previous = value;
    }
}

}  // namespace
