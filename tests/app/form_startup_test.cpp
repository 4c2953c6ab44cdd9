// The window as the user first meets it, its keyboard cycle, and its close.

#include <QApplication>
#include <QRadioButton>

#include "form_fixture.h"
#include "shown_pixels.h"
#include "version.h"

namespace {

using StartupTest = FormTest;

// Checks the state right after the first show, before any load: the caption joins the application
// title with the version, and each counter, mode and selection holds its start value.
TEST_F(StartupTest, FirstShownStateNamesTheModeAndTheZoom) {
    Show();
    EXPECT_EQ(form->Caption(), std::string("Quillmere ") + QuillmereVersion);
    EXPECT_EQ(form->Widget()->size(), QSize(471, 423));
    EXPECT_EQ(form->btnBlend->Caption(), "Blend");
    EXPECT_EQ(form->Label4->Caption(), "Zoom 4x (0, 0)");
    EXPECT_EQ(form->Label1->Caption(), "X: 0");
    EXPECT_EQ(form->Label2->Caption(), "Y: 0");
    EXPECT_EQ(form->ZoomBar->Position(), 1);
    EXPECT_EQ(form->TrackBar->Position(), 0);
    EXPECT_EQ(form->grpGump->ItemIndex(), 0);
    EXPECT_EQ(form->ColorListBox->Selected(), clLime);
    EXPECT_EQ(form->Image->Tag, 0);
    EXPECT_FALSE(form->Widget()->windowIcon().isNull());

    // An item layer exists before any load, empty, in blend mode and fully opaque; the track bar's
    // start position 0 matches this, since its master alpha is 255 minus the position.
    ASSERT_NE(form->ItemLayer, nullptr);
    EXPECT_TRUE(form->ItemLayer->Bitmap().Empty());
    EXPECT_EQ(form->ItemLayer->Bitmap().DrawMode(), dmBlend);
    EXPECT_EQ(form->ItemLayer->Bitmap().MasterAlpha(), 255);
    EXPECT_FALSE(form->ItemLoaded);
    EXPECT_EQ(form->OffsetX, 0);
    EXPECT_EQ(form->OffsetY, 0);
    EXPECT_EQ(form->CursorX, 0);
    EXPECT_EQ(form->CursorY, 0);
    EXPECT_TRUE(Errors.empty());
}

// Geometry is compared in parent coordinates, as QWidget::geometry gives it. Before a load the
// track bar, both arrows, Blend and Save start disabled, while both edits are enabled yet hidden.
TEST_F(StartupTest, ControlsStandWhereTheDescriptionPutsThemAndStartEnabledAsItSays) {
    Show();
    struct Row {
        const char* name;
        TControl* control;
        QRect bounds;
        bool enabled;
        bool visible;
    };
    const Row rows[] = {
        {"TrackBar", form->TrackBar, {8, 308, 321, 29}, false, true},
        {"grpGump", form->grpGump, {8, 355, 161, 60}, true, true},
        {"btnLoad", form->btnLoad, {415, 390, 48, 25}, true, true},
        {"UpX", form->UpX, {416, 363, 24, 21}, false, true},
        {"UpY", form->UpY, {440, 363, 17, 21}, false, true},
        {"Edit1", form->Edit1, {390, 363, 26, 21}, true, false},
        {"Edit2", form->Edit2, {415, 363, 25, 21}, true, false},
        {"btnBlend", form->btnBlend, {175, 390, 75, 25}, false, true},
        {"Image", form->Image, {8, 8, 452, 294}, true, true},
        {"Image2", form->Image2, {358, 200, 100, 100}, true, true},
        {"ZoomBar", form->ZoomBar, {365, 326, 98, 15}, true, true},
        {"btnSave", form->btnSave, {365, 390, 44, 25}, false, true},
        {"ColorListBox", form->ColorListBox, {256, 355, 103, 60}, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.control->Widget()->geometry(), row.bounds);
        EXPECT_EQ(row.control->Enabled(), row.enabled);
        EXPECT_EQ(row.control->Widget()->isVisible(), row.visible);
    }
    // Labels size themselves to their text with the left edge fixed; the wrapped one keeps
    // its width.
    EXPECT_EQ(form->Label1->Widget()->pos(), QPoint(365, 360));
    EXPECT_EQ(form->Label2->Widget()->pos(), QPoint(365, 376));
    EXPECT_EQ(form->Label4->Widget()->pos(), QPoint(365, 308));
    EXPECT_EQ(form->Label3->Widget()->pos(), QPoint(34, 336));
    EXPECT_EQ(form->Label3->Width(), 216);
}

TEST_F(StartupTest, ViewShowsTheManOnBlackAndTheMagnifierIsBlank) {
    Show();
    // The view must show body 0 of the list, with black wherever the body leaves the view
    // uncovered.
    EXPECT_TRUE(ViewShows(form->Image->Widget(), form->Bitmap32List->Bitmap(0), Color32(clBlack)));
    // The start-up refresh ran while the window was hidden: the square is the window's colour,
    // without a frame.
    EXPECT_TRUE(ShowsEverywhere(Shown(form->Image2->Widget()),
                                [](int, int) { return Color32(clBtnFace); }));
}

// Focus starts on Load. Disabled and hidden controls take no stop and the radio group takes only
// one, landing on its Man button, so four presses of Tab come back to Load.
TEST_F(StartupTest, TabCyclesThroughTheEnabledStopsStartingAtLoad) {
    Show();
    EXPECT_TRUE(form->btnLoad->Focused());
    auto tab = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); };

    tab();
    // qobject_cast yields null when the focused widget is not a radio button; the assertion stops
    // the test before the pointer is used.
    auto* radio = qobject_cast<QRadioButton*>(QApplication::focusWidget());
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(radio->text(), "Man");
    EXPECT_TRUE(form->grpGump->Widget()->isAncestorOf(radio));
    tab();
    EXPECT_TRUE(form->ZoomBar->Focused());
    tab();
    EXPECT_TRUE(form->ColorListBox->Focused());
    tab();
    EXPECT_TRUE(form->btnLoad->Focused());
}

// The fixture's dialog runner has no scripted answer here, so the dialog counts as cancelled and
// nothing is loaded; only that the dialog opened is checked.
TEST_F(StartupTest, EnterOnTheFocusedLoadButtonClicksIt) {
    Show();
    ASSERT_TRUE(form->btnLoad->Focused());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(DialogsShown.size(), 1u);
}

TEST_F(StartupTest, CloseReleasesTheItemLayerWithoutAsking) {
    Show();
    // A visible item, so that its release shows in the view.
    form->ItemLayer->Bitmap().SetSize(4, 4);
    form->ItemLayer->Bitmap().Clear(Color32(255, 0, 0));
    Application->ProcessMessages();
    // The assertion proves the red item is drawn before the close, so the later check on the view
    // tells a released layer from one that was never drawn.
    ASSERT_EQ(ShownPixel(Shown(form->Image->Widget()), 0, 0), Color32(255, 0, 0));

    // The close must ask nothing: no dialog, no error box, and afterwards the item layer pointer
    // is null.
    form->Close();
    Application->ProcessMessages();
    EXPECT_EQ(form->ItemLayer, nullptr);
    EXPECT_TRUE(Errors.empty());
    EXPECT_TRUE(DialogsShown.empty());
    EXPECT_FALSE(form->Widget()->isVisible());
    // The window has left the screen; the view it leaves behind no longer holds the item.
    EXPECT_EQ(form->Image->Displayed().Pixel(0, 0), form->Bitmap32List->Bitmap(0).Pixel(0, 0));
}

}  // namespace
