// Following the item file while the paint program saves it: each saved picture takes the item's
// place keeping the fit (offset, fade, drawing mode), and a save that cannot be read is told
// without taking the focus from the program the user works in.

#include "app/form1.h"
#include "files/codec/stable_item_read.h"
#include "pictures/picture_decoders.h"
#include "toolkit/application.h"

void TForm1::ItemFollowerChange(TObject*) {
    StableItemRead read = ReadStableItemFile(ItemFollower->FileName(), QtPictureDecoders());
    // Never a picture the paint program was still writing: it is read again once settled.
    if (ItemFollower->ChangedAgain()) return;
    ItemLayer->Bitmap().TakePixels(read.Picture);
    // As the picture would be drawn had it been there all along: blend mode keys it, and the
    // location takes its size at the same offset.
    if (ItemLayer->Bitmap().DrawMode() == dmBlend) ApplyColorKeys();
    UpdateItemLocation();
    ItemFollower->Follow(ItemFollower->FileName(), read.Identity);
    // The magnifier copies the view as displayed, so the view must have repainted first.
    Application->ProcessMessages();
    UpdateMagnifier(CursorX, CursorY);
}

void TForm1::ItemFollowerFailure(TObject*) {
    // Over the paint program, a box would take the keyboard from it: it waits for this window.
    if (Active()) ItemFollower->RaisePendingFailure();
}

void TForm1::FormActivate(TObject*) {
    ItemFollower->RaisePendingFailure();
}
