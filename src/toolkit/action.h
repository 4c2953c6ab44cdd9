#pragma once
// A command of the form that has no control of its own, reached by its shortcut from anywhere in
// the form's window (see toolkit/shortcut.h).

#include <QKeySequence>
#include <QPointer>
#include <QShortcut>

#include "toolkit/component.h"

class TForm;

class TAction : public TObject {
  public:
    explicit TAction(TForm* owner);
    ~TAction() override;

    void SetShortCut(QKeyCombination key);
    TNotifyEvent OnExecute;

  private:
    const TForm& owner_;
    QPointer<QShortcut> shortcut_;  // a child of the form's window
};
