#pragma once
// Buttons, labels and edits, with the events the form relies on.

#include <QKeySequence>
#include <string>

#include "toolkit/control.h"

class TButton : public TControl {
  public:
    explicit TButton(TForm* owner);
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    // The tooltip; none while empty. A shortcut's name follows it in brackets.
    void SetHint(const std::string& hint);
    // A key that clicks the button from anywhere in its window while the button is enabled
    // (toolkit/shortcut.h).
    void SetShortCut(QKeyCombination key);
    // A left click, or Space or Enter while focused, or the shortcut; not while disabled.
    TNotifyEvent OnClick;

  private:
    void UpdateToolTip();

    std::string hint_;
    std::string shortCutText_;
};

// Painted on the form's own surface, beneath the windowed controls; sizes itself to its text
// with its left edge fixed, or wraps within its width when WordWrap is on.
class TLabel : public TControl {
  public:
    explicit TLabel(TForm* owner);
    void SetBounds(int left, int top, int width, int height) override;
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    void SetWordWrap(bool wordWrap);

  private:
    void AdjustSize();
};

class TEdit : public TControl {
  public:
    explicit TEdit(TForm* owner);
    std::string Text() const;
    // Runs OnChange once when the text changes; setting the text it holds runs nothing.
    void SetText(const std::string& text);
    TNotifyEvent OnChange;
};
