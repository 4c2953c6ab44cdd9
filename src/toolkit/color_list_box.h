#pragma once
// The list of the sixteen standard colours: a swatch and the colour's name per row.

#include "raster/color32.h"
#include "toolkit/control.h"

class TColorListBox : public TControl {
  public:
    explicit TColorListBox(TForm* owner);

    // The TColor of the selected row.
    TColor Selected() const;
    // Selects the row of that colour.
    void SetSelected(TColor color);
};
