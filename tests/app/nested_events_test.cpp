// Events that come at awkward moments: inside a handler's pending messages, or after the
// window has closed. The screen still ends up showing the full composition, and nothing
// reaches the item layer once the close has released it.

#include <QTimer>
#include <QToolButton>
#include <filesystem>

#include "item_fixture.h"

namespace {

using NestedEventsTest = ItemTest;

TEST_F(NestedEventsTest, AMoveHandledDuringTheModeSwitchLeavesTheWholeSwitchOnTheScreen) {
    constexpr TColor32 White = Color32(255, 255, 255);
    const ItemPicture item{300, 300, [](int, int) { return White; }};
    Load(Write("white.bmp", item));
    ExpectShown({0, 0, 260, 237}, [&](int x, int y) { return Body(x, y); });  // keyed away

    // A move near the view's left edge waits while the switch reloads the file; the switch's
    // own pending messages handle it, and its magnifier reads the window around the view.
    QTimer::singleShot(0, [this] { MoveOverView({5, 150}); });
    Click(form->btnBlend);
    ASSERT_EQ(form->Label4->Caption(), "Zoom 4x (5, 150)");

    // The composition, worked out here: the white item over the body and the black margin.
    EXPECT_TRUE(ShowsWhereUncovered(form->Image->Widget(), [](int x, int y) {
        return x < 300 && y < 300 ? White : Color32(clBlack);
    }));
    EXPECT_EQ(MagnifiedCentre(), Rgb(White));
}

TEST_F(NestedEventsTest, AnArrowHeldWhileTheWindowClosesStepsNothingIntoTheReleasedLayer) {
    Load(Write("item.bmp", Pattern(20, 10)));
    QToolButton* right = nullptr;
    for (auto* arrow : form->UpX->Widget()->findChildren<QToolButton*>()) {
        if (arrow->arrowType() == Qt::RightArrow) right = arrow;
    }
    ASSERT_NE(right, nullptr);
    QTest::mousePress(right, Qt::LeftButton);
    form->Close();
    QTest::qWait(450);  // past the repeat delay: the arrow keeps ticking
    QTest::mouseRelease(right, Qt::LeftButton);
    EXPECT_EQ(form->ItemLayer, nullptr);
    EXPECT_EQ(form->OffsetX, 0) << "no step after the close reached the handlers";
    EXPECT_TRUE(Errors.empty());
}

TEST_F(NestedEventsTest, ACloseHandledDuringAnExportLeavesTheReleasedLayerAlone) {
    Load(Write("item.bmp", Pattern(20, 10)));
    form->TrackBar->SetPosition(30);  // the export puts the fade back at its end
    const std::string fileName = Folder.Path() + "/out.bmp";
    AcceptNextDialog(fileName);
    QTimer::singleShot(0, [this] { form->Close(); });
    Click(form->btnSave);
    EXPECT_EQ(form->ItemLayer, nullptr);
    EXPECT_TRUE(std::filesystem::exists(fileName)) << "the export the user asked for is written";
    EXPECT_TRUE(Errors.empty());
}

}  // namespace
