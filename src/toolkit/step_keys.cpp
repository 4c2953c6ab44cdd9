#include "toolkit/step_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "toolkit/dispatch.h"
#include "toolkit/form.h"
#include "toolkit/up_down.h"

// Watches every key press of the application: the focused control would otherwise take the key
// first, and most controls step on arrow keys whatever the modifiers.
class TStepKeys::Route : public QObject {
  public:
    Route(const TForm& form, TUpDown& upDown, Qt::Key lower, Qt::Key higher)
        : window_(form.Widget()), upDown_(upDown), lower_(lower), higher_(higher) {
        QCoreApplication::instance()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const int direction = Direction(*key);
        if (direction == 0 || static_cast<QWidget*>(watched)->window() != window_ ||
            !upDown_.Enabled()) {
            return false;
        }
        // Input let through inside a handler (the export, between its repaint and its capture)
        // must not move anything under it: the key is dropped.
        if (!HandlerRunning()) upDown_.Step(direction, Count(*key));
        event->accept();
        return true;
    }

  private:
    // +1 or -1 for this route's keys with Ctrl, Shift allowed; 0 for any other key.
    int Direction(const QKeyEvent& key) const {
        const Qt::KeyboardModifiers modifiers =
            key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        if (modifiers != Qt::ControlModifier) return 0;
        if (key.key() == higher_) return 1;
        if (key.key() == lower_) return -1;
        return 0;
    }
    static int Count(const QKeyEvent& key) {
        return key.modifiers() & Qt::ShiftModifier ? LargeStep : 1;
    }

    const QWidget* window_;
    TUpDown& upDown_;
    Qt::Key lower_;
    Qt::Key higher_;
};

TStepKeys::TStepKeys(TForm* owner, TUpDown& upDown, Qt::Key lower, Qt::Key higher)
    : route_(std::make_unique<Route>(*owner, upDown, lower, higher)) {}

// Qt drops a destroyed event filter by itself.
TStepKeys::~TStepKeys() = default;
