// Undo and redo of the item's offset: back and forth through the offsets it has had since its
// load, through the arrow controls.

#include "app/form1.h"
#include "fitting/offset_history.h"

void TForm1::StartOffsetHistory() {
    OffsetHistory = std::make_shared<TOffsetHistory>(TPoint{OffsetX, OffsetY});
    DragStart.reset();
}

// Either lets go of an item being dragged: the rest of that drag moves nothing.
void TForm1::actUndoExecute(TObject*) {
    if (!OffsetHistory) return;
    DragStart.reset();
    if (const std::optional<TPoint> offset = OffsetHistory->Undo()) MoveItemTo(*offset);
}

void TForm1::actRedoExecute(TObject*) {
    if (!OffsetHistory) return;
    DragStart.reset();
    if (const std::optional<TPoint> offset = OffsetHistory->Redo()) MoveItemTo(*offset);
}
