#pragma once
// Keys that step an up-down from anywhere in its form, as its arrows do: Ctrl with a key steps
// once, Ctrl+Shift LargeStep times; held down, they repeat at the keyboard's rate. They act while
// the up-down is enabled and no handler is running, and the focused control never sees them
// then; while the up-down is disabled they are the focused control's own.

#include <Qt>
#include <memory>

#include "toolkit/component.h"

class TForm;
class TUpDown;

class TStepKeys : public TObject {
  public:
    static constexpr int LargeStep = 10;

    // lower steps as the left or lower arrow does, higher as the right or upper one.
    TStepKeys(TForm* owner, TUpDown& upDown, Qt::Key lower, Qt::Key higher);
    ~TStepKeys() override;

  private:
    class Route;
    std::unique_ptr<Route> route_;
};
