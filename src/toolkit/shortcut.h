#pragma once
// A key that acts from anywhere in a window, whichever control has the focus, as the desktop's
// menu shortcuts do.

#include <QKeySequence>
#include <functional>
#include <string>

class QShortcut;
class QWidget;

// Runs action on key while owner is visible and enabled and its window is the active one, so
// never while a dialog or a message box is open over it. A key that arrives while a handler runs
// (the input an export lets through) is dropped: nothing may change under that handler. The
// shortcut is a child of owner.
QShortcut* AddShortCut(QWidget* owner, QKeyCombination key, std::function<void()> action);

// The key as Qt names it to the user ("Ctrl+O").
std::string ShortCutText(QKeyCombination key);
