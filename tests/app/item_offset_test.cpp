// Moving the item with the arrow controls, and the edits that carry their values.

#include <climits>
#include <cstdlib>

#include "item_fixture.h"
#include "toolkit/dispatch.h"

namespace {

// Tests of moving the item with the UpX and UpY arrow controls and with the edits that carry their
// values. ArrowCase rows drive the parameterized ArrowTest, each stepping the controls and
// checking the offset, the labels, the layer's location and the view. The other tests cover the
// return to zero, the edit handler across loads, text that is not a whole number, INT_MAX and the
// magnifier.
struct ArrowCase {
    const char* name;
    int xSteps;  // presses on UpX: positive the right arrow, negative the left one
    int ySteps;  // presses on UpY: positive the upper arrow, negative the lower one
    int offsetX, offsetY;
    const char* label1;
    const char* label2;
};

void PrintTo(const ArrowCase& c, std::ostream* os) {
    *os << c.name;
}

class ArrowTest : public ItemTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowTest, MovesTheItemOnePixelPerPressWithinThreeHundred) {
    const ArrowCase& c = GetParam();
    const ItemPicture item = Pattern(20, 10);
    Load(Write("item.bmp", item));
    // The sign picks the arrow. On UpY, +1 is the upper arrow, which lowers OffsetY by one.
    for (int i = 0; i < std::abs(c.xSteps); ++i) form->UpX->Step(c.xSteps > 0 ? 1 : -1);
    for (int i = 0; i < std::abs(c.ySteps); ++i) form->UpY->Step(c.ySteps > 0 ? 1 : -1);

    EXPECT_EQ(form->OffsetX, c.offsetX);
    EXPECT_EQ(form->OffsetY, c.offsetY);
    EXPECT_EQ(form->Label1->Caption(), c.label1);
    EXPECT_EQ(form->Label2->Caption(), c.label2);
    EXPECT_EQ(form->ItemLayer->Location(),
              (TFloatRect{float(c.offsetX), float(c.offsetY), float(c.offsetX + 20),
                          float(c.offsetY + 10)}));
    // A view pixel shows item pixel (x-offsetX, y-offsetY) when that pixel lies inside the
    // 20-by-10 item and is not key-coloured; otherwise the body shows.
    ExpectShown({0, 0, 40, 30}, [&](int x, int y) {
        const int ix = x - c.offsetX, iy = y - c.offsetY;
        const bool inside = ix >= 0 && ix < 20 && iy >= 0 && iy < 10;
        return inside && !IsKeyColour(item.Pixel(ix, iy)) ? Rgb(item.Pixel(ix, iy)) : Body(x, y);
    });
}

// 301 presses stop at ±300. Five right presses and seven down presses give (5, 7).
INSTANTIATE_TEST_SUITE_P(
    Presses, ArrowTest,
    ::testing::Values(ArrowCase{"RightOnce", 1, 0, 1, 0, "X: 1", "Y: 0"},
                      ArrowCase{"LeftOnce", -1, 0, -1, 0, "X: -1", "Y: 0"},
                      ArrowCase{"UpOnce", 0, 1, 0, -1, "X: 0", "Y: -1"},
                      ArrowCase{"DownOnce", 0, -1, 0, 1, "X: 0", "Y: 1"},
                      ArrowCase{"UpPastTheLimit", 0, 301, 0, -300, "X: 0", "Y: -300"},
                      ArrowCase{"LeftPastTheLimit", -301, 0, -300, 0, "X: -300", "Y: 0"},
                      ArrowCase{"RightAndDownTogether", 5, -7, 5, 7, "X: 5", "Y: 7"}),
    [](const auto& test) { return std::string(test.param.name); });

using OffsetTest = ItemTest;

TEST_F(OffsetTest, BackAtZeroReadsWithoutSign) {
    Load(Write("item.bmp", Pattern(20, 10)));
    // One step up and one back down reads "Y: 0", without a minus sign.
    form->UpY->Step(1);
    form->UpY->Step(-1);
    EXPECT_EQ(form->Label2->Caption(), "Y: 0");
    EXPECT_EQ(form->OffsetY, 0);
}

TEST_F(OffsetTest, LoadRunsTheEditHandlerOnlyWhenItsTextChanges) {
    int calls = 0;
    const TNotifyEvent original = form->Edit1->OnChange;
    // The wrapper counts each call and then runs the form's own handler.
    form->Edit1->OnChange = [&](TObject* sender) {
        ++calls;
        original(sender);
    };
    const std::string fileName = Write("item.bmp", Pattern(20, 10));
    Load(fileName);
    // The edit already reads "0", so loading makes no call.
    EXPECT_EQ(calls, 0);

    form->UpX->Step(1);
    Load(fileName);
    // The step changes Edit1 to "1" (one call), and the reload sets it back to "0" (a second
    // call).
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(form->Label1->Caption(), "X: 0");
    EXPECT_EQ(form->ItemLayer->Location(), (TFloatRect{0, 0, 20, 10}));
}

TEST_F(OffsetTest, AfterALoadTheArrowsStepFromZero) {
    const std::string fileName = Write("item.bmp", Pattern(20, 10));
    Load(fileName);
    for (int i = 0; i < 5; ++i) form->UpX->Step(1);
    for (int i = 0; i < 3; ++i) form->UpY->Step(1);
    // The reload puts the arrow controls back to zero as well, so the next steps give (1, 1).
    Load(fileName);  // both edits read "0" again
    form->UpX->Step(1);
    form->UpY->Step(-1);
    EXPECT_EQ(form->Label1->Caption(), "X: 1");
    EXPECT_EQ(form->Label2->Caption(), "Y: 1");
    EXPECT_EQ(form->ItemLayer->Location(), (TFloatRect{1, 1, 21, 11}));
}

TEST_F(OffsetTest, TextThatIsNoWholeNumberIsRefusedAndChangesNothing) {
    Load(Write("item.bmp", Pattern(20, 10)));
    MoveItem(3, 4);
    const ItemState before = StateOf(*form);
    // "2147483648" is one more than INT_MAX. Each text must produce exactly one message that
    // quotes it.
    for (const std::string text : {"", "1x", " 5", "5 ", "+-1", "1.5", "0x10", "2147483648"}) {
        SCOPED_TRACE(text);
        Errors.clear();
        Dispatch([&] { form->Edit1->SetText(text); });
        ASSERT_EQ(Errors.size(), 1u);
        EXPECT_EQ(Errors[0].Text, "'" + text + "' is not a valid integer value.");
        ItemState after = StateOf(*form);
        // Edit1 keeps the refused text, so it is left out of the comparison.
        after.Edit1 = before.Edit1;
        EXPECT_EQ(after, before);
    }
}

TEST_F(OffsetTest, ExtremeValuesDoNotOverflow) {
    Load(Write("item.bmp", Pattern(20, 10)));
    form->Edit1->SetText("2147483647");
    EXPECT_EQ(form->Label1->Caption(), "X: 2147483647");
    // The right edge is INT_MAX plus the 20-pixel width, computed without wrapping to a negative
    // value.
    EXPECT_EQ(form->ItemLayer->Location().Right, double(INT_MAX) + 20);
    EXPECT_TRUE(Errors.empty());
}

TEST_F(OffsetTest, ItemHandlersLeaveTheMagnifierAsItWas) {
    const std::string fileName = Write("item.bmp", Pattern(40, 30));
    Load(fileName);
    // (17, 11) of the pattern is drawn: the magnifier shows it at its centre.
    MoveOverView({17, 11});
    ASSERT_EQ(MagnifiedCentre(), Rgb(PatternPixel(17, 11)));
    const QImage before = Magnifier();

    form->UpX->Step(1);
    form->UpY->Step(1);
    form->TrackBar->SetPosition(100);
    // The load replaces the item with a flat colour. The magnifier must still show the image taken
    // before the steps, the track bar change and the load.
    Load(Write("other.bmp", {40, 30, [](int, int) { return Color32(30, 60, 90); }}));
    Application->ProcessMessages();

    EXPECT_EQ(Magnifier(), before);
    EXPECT_EQ(Shown(17, 11), Color32(30, 60, 90, 0));
}

}  // namespace
