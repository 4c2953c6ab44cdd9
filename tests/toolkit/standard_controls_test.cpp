// Buttons, labels, edits and track bars: the events the program relies on and when they run.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>

#include "shown_pixels.h"
#include "toolkit/standard_controls.h"
#include "toolkit/track_bar.h"
#include "toolkit_fixture.h"

namespace {

using StandardControlsTest = ToolkitTest;

TEST_F(StandardControlsTest, ButtonClicksThroughDispatchAndIsNeverDefault) {
    auto* button = form->Create<TButton>();
    button->SetBounds(10, 10, 60, 25);
    button->SetCaption("Save & go");
    int clicks = 0;
    button->OnClick = [&clicks](TObject*) {
        ++clicks;
        throw Exception("refused");
    };
    Show();
    auto* widget = static_cast<QPushButton*>(button->Widget());

    QTest::mouseClick(widget, Qt::LeftButton);
    // Focused, Space and both Enter keys click it; unfocused, Enter does not reach it.
    button->SetFocus();
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(QApplication::focusWidget(), key);
    }
    auto* other = form->Create<TButton>();
    other->SetBounds(10, 40, 60, 25);
    other->SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    button->SetEnabled(false);
    QTest::mouseClick(widget, Qt::LeftButton);

    EXPECT_EQ(clicks, 4);
    EXPECT_EQ(Errors, std::vector<std::string>(4, "Quillmere|refused."));
    EXPECT_EQ(button->Caption(), "Save & go");
    EXPECT_EQ(widget->text(), "Save && go");  // '&' shown as it stands, no accelerator
    EXPECT_FALSE(widget->autoDefault() || widget->isDefault());
}

TEST_F(StandardControlsTest, LabelSizesToItsTextWithTheLeftEdgeFixedOrWrapsInItsWidth) {
    auto* label = form->Create<TLabel>();
    label->SetCaption("X: 0");
    label->SetBounds(40, 30, 19, 13);
    const int shortWidth = label->Width();
    label->SetCaption("X: -300");
    EXPECT_GT(label->Width(), shortWidth);
    EXPECT_EQ(label->Left(), 40);

    auto* wrapped = form->Create<TLabel>();
    wrapped->SetWordWrap(true);
    wrapped->SetBounds(10, 60, 60, 13);
    wrapped->SetCaption("Click on picture = Change background (color)");
    EXPECT_EQ(wrapped->Width(), 60);
    EXPECT_GT(wrapped->Height(), 2 * 13);
}

TEST_F(StandardControlsTest, EditChangesOncePerChangeOfText) {
    auto* edit = form->Create<TEdit>();
    edit->SetBounds(10, 10, 60, 21);
    std::vector<std::string> seen;
    edit->OnChange = [&](TObject*) { seen.push_back(edit->Text()); };
    Show();

    edit->SetText("0");
    edit->SetText("0");  // the text it holds: nothing runs
    edit->SetText("12");
    edit->Widget()->setFocus();
    QTest::keyClick(edit->Widget(), Qt::Key_3);

    EXPECT_EQ(seen, (std::vector<std::string>{"0", "12", "123"}));
}

class TrackBarTest : public ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        bar = form->Create<TTrackBar>();
        bar->SetBounds(10, 10, 120, 29);
        bar->SetRange(1, 4);
        bar->SetPageSize(2);
        bar->SetPosition(1);
        bar->OnChange = [this](TObject* sender) {
            EXPECT_EQ(sender, bar);
            positions.push_back(bar->Position());
        };
    }
    QSlider* Slider() { return static_cast<QSlider*>(bar->Widget()); }

    TTrackBar* bar = nullptr;
    std::vector<int> positions;  // the position each OnChange saw
};

TEST_F(TrackBarTest, ProgramSetsReportOnlyChanges) {
    bar->SetPosition(3);
    bar->SetPosition(3);
    bar->SetPosition(99);  // clamped to 4
    bar->SetPosition(4);
    EXPECT_EQ(positions, (std::vector<int>{3, 4}));
}

TEST_F(TrackBarTest, EveryUserScrollReportsOnceEvenAtTheEnd) {
    Show();
    Slider()->setFocus();
    QTest::keyClick(Slider(), Qt::Key_Right);
    QTest::keyClick(Slider(), Qt::Key_PageUp);
    QTest::keyClick(Slider(), Qt::Key_Right);  // at the end: the position stays, still reported
    QTest::keyClick(Slider(), Qt::Key_Home);
    EXPECT_EQ(positions, (std::vector<int>{2, 4, 4, 1}));
}

TEST_F(TrackBarTest, EndOfADragReportsAsWell) {
    Show();
    Slider()->setSliderDown(true);
    Slider()->setSliderPosition(2);
    Slider()->setSliderDown(false);
    EXPECT_EQ(positions, (std::vector<int>{2, 2}));
}

// The thumb's extent across the channel as the screen shows it: the rows of the column through
// its middle that change when it moves away to the other end.
int ShownThumbLength(TTrackBar& bar) {
    bar.SetPosition(bar.Min());
    Application->ProcessMessages();
    const QImage atMin = Shown(bar.Widget());
    bar.SetPosition(bar.Max());
    Application->ProcessMessages();
    const QImage atMax = Shown(bar.Widget());
    const int column = bar.Widget()->style()->pixelMetric(QStyle::PM_SliderLength) / 2;
    int first = -1, last = -1;
    for (int y = 0; y < atMin.height(); ++y) {
        if (atMin.pixel(column, y) == atMax.pixel(column, y)) continue;
        if (first < 0) first = y;
        last = y;
    }
    return first < 0 ? 0 : last - first + 1;
}

TEST_F(TrackBarTest, ThumbsOfTheAskedLengthStayWholeInTheBar) {
    struct Case {
        int height;
        TTickMarks ticks;
        int thumbLength;
    };
    // The window's two bars: the transparency bar, and the zoom bar, too low for its thumb
    // and its ticks together.
    const Case cases[] = {{29, TTickMarks::tmTopLeft, 15}, {15, TTickMarks::tmBottomRight, 14}};
    Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thumbLength);
        bar->SetBounds(10, 10, 120, c.height);
        bar->SetTickMarks(c.ticks);
        bar->SetThumbLength(c.thumbLength);
        EXPECT_EQ(bar->ThumbLength(), c.thumbLength);
        EXPECT_EQ(ShownThumbLength(*bar), c.thumbLength);
    }
}

TEST_F(TrackBarTest, TicksAtEveryPositionOnTheChosenSide) {
    bar->SetTickMarks(TTickMarks::tmTopLeft);
    EXPECT_EQ(Slider()->tickPosition(), QSlider::TicksAbove);
    bar->SetTickMarks(TTickMarks::tmBottomRight);
    EXPECT_EQ(Slider()->tickPosition(), QSlider::TicksBelow);
    EXPECT_EQ(Slider()->tickInterval(), 1);
}

}  // namespace
