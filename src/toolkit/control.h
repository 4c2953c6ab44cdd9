#pragma once
// A visible control: a Qt widget placed on its form in client pixels.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/component.h"

class TForm;

class TControl : public TObject {
  public:
    ~TControl() override;

    QWidget* Widget() const { return widget_; }

    virtual void SetBounds(int left, int top, int width, int height);
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;

    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Visible() const;
    void SetVisible(bool visible);

    // Tab order and focus: a control with TabStop is reached by Tab when visible and enabled.
    void SetTabStop(bool tabStop);
    bool Focused() const;
    void SetFocus();

    int Tag = 0;

    // The widgets that take the keyboard focus, in Tab order (none for a control that never
    // has the focus), and the one among them that Tab reaches now.
    virtual std::vector<QWidget*> FocusChain() const;
    virtual QWidget* TabStopWidget() const;

  protected:
    // The control takes ownership of widget, which becomes a child of the form's client area.
    TControl(TForm* owner, QWidget* widget);

    // Runs one of the control's events through the dispatch point. Once the main form has
    // closed, none runs: the program is ending and the close has released what handlers use.
    void Raise(const std::function<void()>& event) const;

    // The focus policy of a tab stop of this kind; one without tab stop still takes the focus
    // when clicked, unless the kind never takes it.
    void SetTabStopPolicy(Qt::FocusPolicy policy);

  private:
    const TForm& owner_;
    QPointer<QWidget> widget_;
    Qt::FocusPolicy tabStopPolicy_;
};
