/*
 * Wraps a Qt widget as a control on a form. The constructor parents the widget to the form's
 * window and shows it, and the geometry, enabled and visible calls go straight to the widget.
 * Events go through Dispatch unless the main form has closed. tabStopPolicy_ keeps the focus
 * policy the kind uses as a tab stop, which SetTabStop switches against click-only focus.
 */
#include "toolkit/control.h"

#include "toolkit/dispatch.h"
#include "toolkit/form.h"

TControl::TControl(TForm* owner, QWidget* widget)
    : owner_(*owner), widget_(widget), tabStopPolicy_(widget->focusPolicy()) {
    widget->setParent(owner->Widget());
    widget->setToolTip(QString());
    widget->show();
}

TControl::~TControl() {
    // A widget already deleted leaves the QPointer null, and deleting null does nothing.
    delete widget_.data();
}

void TControl::Raise(const std::function<void()>& event) const {
    if (!owner_.Closed()) Dispatch(event);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    widget_->setGeometry(left, top, width, height);
}

int TControl::Left() const {
    return widget_->x();
}
int TControl::Top() const {
    return widget_->y();
}
int TControl::Width() const {
    return widget_->width();
}
int TControl::Height() const {
    return widget_->height();
}

bool TControl::Enabled() const {
    // WA_ForceDisabled comes only from the widget's own SetEnabled(false), so a control disabled
    // through its parent still reports enabled.
    return !widget_->testAttribute(Qt::WA_ForceDisabled);
}
void TControl::SetEnabled(bool enabled) {
    widget_->setEnabled(enabled);
}

bool TControl::Visible() const {
    return !widget_->isHidden();
}
void TControl::SetVisible(bool visible) {
    widget_->setVisible(visible);
}

void TControl::SetTabStopPolicy(Qt::FocusPolicy policy) {
    tabStopPolicy_ = policy;
    widget_->setFocusPolicy(policy);
}

void TControl::SetTabStop(bool tabStop) {
    // A kind that never takes focus stays so. The others keep click focus when not a tab stop.
    if (tabStopPolicy_ == Qt::NoFocus) return;
    widget_->setFocusPolicy(tabStop ? tabStopPolicy_ : Qt::ClickFocus);
}

bool TControl::Focused() const {
    const QWidget* focus = widget_->window()->focusWidget();
    // Focus on a child widget inside the control counts as the control's.
    return focus != nullptr && (focus == widget_ || widget_->isAncestorOf(focus));
}

void TControl::SetFocus() {
    widget_->setFocus(Qt::OtherFocusReason);
}

std::vector<QWidget*> TControl::FocusChain() const {
    if (widget_->focusPolicy() == Qt::NoFocus) return {};
    return {widget_.data()};
}

QWidget* TControl::TabStopWidget() const {
    // Only a policy holding the TabFocus bit counts, so after SetTabStop(false) the ClickFocus
    // policy gives nullptr.
    return (widget_->focusPolicy() & Qt::TabFocus) == Qt::TabFocus ? widget_.data() : nullptr;
}
