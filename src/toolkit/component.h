#pragma once
// The base of every component and the event types the form's handlers take.

#include <functional>

class TObject {
  public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Binds a form method as an event handler: OnClick = Handler(this, &TForm1::btnLoadClick).
template <class Form, class... Args>
auto Handler(Form* form, void (Form::*method)(TObject*, Args...)) {
    return [form, method](TObject* sender, Args... args) { (form->*method)(sender, args...); };
}
