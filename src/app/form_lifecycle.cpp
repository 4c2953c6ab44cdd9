// The window's start-up state and its close.

#include "app/form1.h"
#include "toolkit/application.h"

void TForm1::FormCreate(TObject*) {
    Image->Bitmap().Assign(Bitmap32List->Bitmap(0));
    ItemLayer = &Image->AddBitmapLayer();
    OffsetX = 0;
    OffsetY = 0;
    ItemLayer->Bitmap().SetDrawMode(dmBlend);
    btnBlend->SetCaption("Blend");
    for (TControl* control :
         std::initializer_list<TControl*>{TrackBar, btnBlend, btnSave, UpX, UpY}) {
        control->SetEnabled(false);
    }
    ItemLoaded = false;
    CursorX = 0;
    CursorY = 0;
    ColorListBox->SetSelected(clLime);
    // The magnifier copies the view as displayed: let it paint first.
    Application->ProcessMessages();
    UpdateMagnifier(CursorX, CursorY);
}

void TForm1::FormClose(TObject*, TCloseAction&) {
    if (ItemLayer == nullptr) return;
    Image->RemoveLayer(*ItemLayer);
    ItemLayer = nullptr;
}

void TForm1::actCloseExecute(TObject*) {
    Close();
}
