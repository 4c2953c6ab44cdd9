// Switching the view between the chosen body and a plain colour, and the Save button's rules.

#include <QRadioButton>
#include <optional>

#include "form_fixture.h"
#include "shown_pixels.h"

namespace {

class BackgroundTest : public FormTest {
  protected:
    void ChooseBody(const char* name) {
        for (auto* radio : form->grpGump->Widget()->findChildren<QRadioButton*>()) {
            if (radio->text() == name) QTest::mouseClick(radio, Qt::LeftButton);
        }
    }
    // What a successful load leaves for these rules.
    void MarkItemLoaded() {
        form->ItemLoaded = true;
        form->btnSave->SetEnabled(true);
    }
};

struct Step {
    const char* action;
    std::function<void()> run;
    int tag;
    TColor viewColor;
    std::optional<int> body;  // else every background pixel is viewColor
    bool saveEnabled;
};

TEST_F(BackgroundTest, ClicksChoicesAndLoadsFollowTheRoundTripAndTheSaveRules) {
    Show();
    auto click = [this] { ClickView({100, 100}); };
    auto choose = [this](const char* name) { return [this, name] { ChooseBody(name); }; };
    auto select = [this](TColor color) {
        return [this, color] { form->ColorListBox->SetSelected(color); };
    };
    auto load = [this] { MarkItemLoaded(); };
    const Step steps[] = {
        {"start", [] {}, 0, clBlack, 0, false},
        {"click: the chosen colour", click, 1, clLime, {}, false},
        {"click: back to the body, no item", click, 0, clBlack, 0, false},
        {"click", click, 1, clLime, {}, false},
        {"choose a body while the colour is shown", choose("Woman"), 0, clBlack, 1, false},
        {"choose the body already chosen", choose("Woman"), 0, clBlack, 1, false},
        {"load", load, 0, clBlack, 1, true},
        {"click: colour disables Save", click, 1, clLime, {}, false},
        {"select another colour while shown", select(clRed), 1, clLime, {}, false},
        {"click: body, Save back with an item", click, 0, clBlack, 1, true},
        {"click: the new colour", click, 1, clRed, {}, false},
        {"choose a body: Save stays off", choose("Elf (Man)"), 0, clBlack, 2, false},
        {"select black", select(clBlack), 0, clBlack, 2, false},
        {"click: black all over, Save off", click, 1, clBlack, {}, false},
        {"click", click, 0, clBlack, 2, true},
        {"choose the last body", choose("Elf (Woman)"), 0, clBlack, 3, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.action);
        step.run();
        Application->ProcessMessages();
        EXPECT_EQ(form->Image->Tag, step.tag);
        EXPECT_EQ(form->Image->Color(), step.viewColor);
        EXPECT_EQ(form->btnSave->Enabled(), step.saveEnabled);
        const TColor32 margin = Color32(step.viewColor);
        if (step.body) {
            EXPECT_EQ(form->grpGump->ItemIndex(), *step.body);
            EXPECT_TRUE(
                ViewShows(form->Image->Widget(), form->Bitmap32List->Bitmap(*step.body), margin));
        } else {
            EXPECT_TRUE(
                ShowsWhereUncovered(form->Image->Widget(), [&](int, int) { return margin; }));
        }
    }
    // Filling the view's copy never reached the stored bodies.
    EXPECT_EQ(form->Bitmap32List->Bitmap(0).Pixel(0, 0), Color32(0, 0, 0));
    EXPECT_TRUE(Errors.empty());
}

TEST_F(BackgroundTest, OnlyALeftClickOnTheViewItselfSwitches) {
    Show();
    ClickView({100, 100}, Qt::RightButton);
    EXPECT_EQ(form->Image->Tag, 0);

    // The magnifier lies over the view's lower right corner and takes the click itself.
    ClickView({400, 240});
    EXPECT_EQ(form->Image->Tag, 0);

    QTest::mouseDClick(Window(), Qt::LeftButton, {}, InWindow({100, 100}));
    Application->ProcessMessages();
    EXPECT_EQ(form->Image->Tag, 1);
    EXPECT_EQ(form->Image->Color(), clLime);

    // Pressed on the view, released over the magnifier: the view holds the mouse, so it is
    // still a click on the view.
    QTest::mousePress(Window(), Qt::LeftButton, {}, InWindow({100, 100}));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, InWindow({400, 240}));
    Application->ProcessMessages();
    EXPECT_EQ(form->Image->Tag, 0);
}

TEST_F(BackgroundTest, SwitchingRefreshesTheMagnifierFromTheRepaintedView) {
    Show();
    // A click moves the cursor there too: over the margin, the colour shows at the centre.
    const auto magnifiedCentre = [this] {
        Application->ProcessMessages();
        return ShownPixel(Shown(form->Image2->Widget()), 50, 50);
    };
    ClickView({300, 100});
    EXPECT_EQ(magnifiedCentre(), Color32(clLime));
    ChooseBody("Woman");
    EXPECT_EQ(magnifiedCentre(), Color32(clBlack));
}

}  // namespace
