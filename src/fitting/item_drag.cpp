// Moving the item with the middle button held on the view, by whole view pixels, through the
// arrow controls.

#include "app/form1.h"
#include "fitting/offset_history.h"

void TForm1::ImageMiddleDragStart(TObject*) {
    if (!ItemLoaded) return;
    DragStart = TPoint{OffsetX, OffsetY};
    // Each drag is a step of its own, even right after another.
    OffsetHistory->EndRun();
}

void TForm1::ImageMiddleDrag(TObject*, int DX, int DY) {
    if (!DragStart) return;
    MoveItemTo({DragStart->X + DX, DragStart->Y + DY});
    OffsetHistory->Record({OffsetX, OffsetY}, TOffsetRun::Drag);
}
