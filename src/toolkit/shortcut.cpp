/*
 * Wraps QShortcut with a window-wide context and a guard that drops the key while a handler runs,
 * and names keys in the platform's native text.
 */
#include "toolkit/shortcut.h"

#include <QShortcut>
#include <QWidget>

#include "toolkit/dispatch.h"

QShortcut* AddShortCut(QWidget* owner, QKeyCombination key, std::function<void()> action) {
    auto* shortcut = new QShortcut(QKeySequence(key), owner);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, [action = std::move(action)] {
        if (!HandlerRunning()) action();
    });
    return shortcut;
}

std::string ShortCutText(QKeyCombination key) {
    return QKeySequence(key).toString(QKeySequence::NativeText).toStdString();
}
