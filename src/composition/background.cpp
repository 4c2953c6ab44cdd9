// The view's background: the chosen body, or a plain colour after a click on the view.

#include "app/form1.h"
#include "toolkit/application.h"

namespace {

// The view keeps its own copy, so filling it with a colour leaves the stored body intact.
void AssignChosenBody(TForm1& form) {
    form.Image->Bitmap().Assign(form.Bitmap32List->Bitmap(form.grpGump->ItemIndex()));
}

}  // namespace

void TForm1::grpGumpClick(TObject*) {
    Image->SetColor(clBlack);
    AssignChosenBody(*this);
    Image->Tag = 0;
    Application->ProcessMessages();
    UpdateMagnifier(CursorX, CursorY);
}

void TForm1::ImageClick(TObject*) {
    if (Image->Tag == 0) {
        Image->SetColor(ColorListBox->Selected());
        Application->ProcessMessages();
        Image->Bitmap().Clear(Color32(ColorListBox->Selected()));
        // An export over a plain colour would hold the colour, not the item alone.
        btnSave->SetEnabled(false);
        Image->Tag = 1;
    } else {
        Image->SetColor(clBlack);
        Application->ProcessMessages();
        AssignChosenBody(*this);
        if (ItemLoaded) btnSave->SetEnabled(true);
        Image->Tag = 0;
    }
    Application->ProcessMessages();
    UpdateMagnifier(CursorX, CursorY);
}
