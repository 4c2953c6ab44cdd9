// The item layer: its placement, its colour keys, its master opacity and the drawing-mode switch.

#include <cstdint>

#include "app/form1.h"
#include "raster/color_keys.h"
#include "raster/item_placement.h"
#include "toolkit/application.h"

void TForm1::UpdateItemLocation() {
    ItemLayer->SetLocation(ItemLocation(ItemLayer->Bitmap(), OffsetX, OffsetY));
}

void TForm1::ApplyColorKeys() {
    ApplyNearBlackAndWhiteKeys(ItemLayer->Bitmap());
}

void TForm1::TrackBarChange(TObject*) {
    ItemLayer->Bitmap().SetMasterAlpha(static_cast<std::uint8_t>(255 - TrackBar->Position()));
}

void TForm1::btnBlendClick(TObject*) {
    if (!ItemLoaded) return;
    TBitmap32& bitmap = ItemLayer->Bitmap();
    if (bitmap.DrawMode() == dmBlend) {
        // Transparent drawing shows the picture fresh from its file, without the keys. The
        // location stays: a file of another size is drawn scaled until the next offset change.
        LoadItemBitmap(oPicture->FileName());
        bitmap.SetDrawMode(dmTransparent);
        btnBlend->SetCaption("Transparent");
        TrackBar->SetEnabled(false);
    } else {
        bitmap.SetDrawMode(dmBlend);
        ApplyColorKeys();
        btnBlend->SetCaption("Blend");
        TrackBar->SetEnabled(true);
    }
    // The magnifier copies the view as displayed, so the view must have repainted first.
    Application->ProcessMessages();
    UpdateMagnifier(CursorX, CursorY);
}
