#pragma once
// A plain filled rectangle painted on the form's own surface, beneath every windowed control.

#include "toolkit/control.h"

class TShape : public TControl {
  public:
    explicit TShape(TForm* owner);
    // The fill colour (a TColor, system colours allowed).
    void SetBrushColor(int color);
};
