/*
 * Makes a plain widget that fills itself with its palette's Window colour, lowered beneath its
 * siblings, and sets that colour from a TColor.
 */
#include "toolkit/shape.h"

#include <QPalette>

#include "raster/color32.h"

TShape::TShape(TForm* owner) : TControl(owner, new QWidget()) {
    Widget()->setAutoFillBackground(true);
    Widget()->setFocusPolicy(Qt::NoFocus);
    Widget()->lower();
}

void TShape::SetBrushColor(int color) {
    QPalette palette = Widget()->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(Color32(static_cast<TColor>(color))));
    Widget()->setPalette(palette);
}
