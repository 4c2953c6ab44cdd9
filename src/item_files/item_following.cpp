// Following the item file while the paint program saves it: each saved picture takes the item's
// place keeping the fit (offset, fade, drawing mode), and a save that cannot be read is told
// without taking the focus from the program the user works in.

#include <optional>
#include <utility>

#include "app/form1.h"
#include "files/codec/stable_item_read.h"
#include "pictures/picture_decoders.h"
#include "toolkit/application.h"

void TForm1::ItemFollowerReadAhead(TObject*) {
    // The picture read before goes first, so that two are never held at once.
    itemReadAhead_.reset();
    itemReadAhead_.emplace(ReadStableItemFile(ItemFollower->FileName(), QtPictureDecoders()));
}

void TForm1::ItemFollowerChange(TObject*) {
    const std::string fileName = ItemFollower->FileName();
    std::optional<StableItemRead> ahead = std::exchange(itemReadAhead_, std::nullopt);
    // What was read ahead counts only if the file is still what was read: the settled read
    // would read the same.
    StableItemRead read = ahead && IdentityOfName(fileName) == ahead->Identity
                              ? std::move(*ahead)
                              : ReadStableItemFile(fileName, QtPictureDecoders());
    // Never a picture the paint program was still writing: it is read again once settled.
    if (ItemFollower->ChangedAgain()) return;
    ItemLayer->Bitmap().TakePixels(read.Picture);
    // As the picture would be drawn had it been there all along: blend mode keys it, and the
    // location takes its size at the same offset.
    if (ItemLayer->Bitmap().DrawMode() == dmBlend) ApplyColorKeys();
    UpdateItemLocation();
    ItemFollower->Follow(fileName, read.Identity);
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
