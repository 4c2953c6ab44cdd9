/*
 * Binds a shortcut in the owner form's window to OnExecute, which runs through Dispatch and only
 * while the form is not closed.
 */
#include "toolkit/action.h"

#include "toolkit/dispatch.h"
#include "toolkit/form.h"
#include "toolkit/shortcut.h"

TAction::TAction(TForm* owner) : owner_(*owner) {}

TAction::~TAction() {
    delete shortcut_.data();
}

void TAction::SetShortCut(QKeyCombination key) {
    // The previous shortcut is deleted first, so only the latest key fires.
    delete shortcut_.data();
    shortcut_ = AddShortCut(owner_.Widget(), key, [this] {
        if (!owner_.Closed() && OnExecute) Dispatch([this] { OnExecute(this); });
    });
}
