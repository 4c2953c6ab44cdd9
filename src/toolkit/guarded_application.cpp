#include "toolkit/guarded_application.h"

#include "toolkit/application.h"

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    // Only a backstop: Qt is built without exception support, so the handlers' exceptions must
    // stop at Dispatch before they reach Qt's frames.
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        Application->HandleException(std::current_exception());
        return false;
    }
}
