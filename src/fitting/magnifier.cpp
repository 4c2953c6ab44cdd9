// The magnifier: an enlarged copy of what the view shows around the cursor, and its readout.

#include <algorithm>
#include <cmath>
#include <string>

#include "app/form1.h"
#include "export/export_size.h"

namespace {

constexpr int MagnifierSize = 100;
// The cursor is followed no further right than the body images reach.
constexpr int CursorXLimit = ExportWidth;

}  // namespace

void TForm1::UpdateMagnifier(int X, int Y) {
    const int zoom = 4 * ZoomBar->Position();
    Label4->SetCaption("Zoom " + std::to_string(zoom) + "x (" + std::to_string(X) + ", " +
                       std::to_string(Y) + ")");

    // Round half to even (the default rounding mode): zoom 8 gives 12, not 13.
    const int half = static_cast<int>(std::nearbyint(double{MagnifierSize} / zoom));
    const TRect whole{0, 0, MagnifierSize, MagnifierSize};
    Image2->Canvas().CopyRect(whole, Image->Canvas(), {X - half, Y - half, X + half, Y + half});
    Image2->Canvas().SetBrushColor(clGray);
    Image2->Canvas().FrameRect(whole);
}

void TForm1::ImageMouseMove(TObject*, TShiftState, int X, int Y, TBitmapLayer*) {
    ZoomBar->SetFocus();
    X = std::min(X, CursorXLimit);
    CursorX = X;
    CursorY = Y;
    UpdateMagnifier(X, Y);
}

void TForm1::ZoomBarChange(TObject*) {
    UpdateMagnifier(CursorX, CursorY);
}
