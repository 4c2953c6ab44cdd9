#pragma once
// A top-level window with a fixed client area, owning its components.

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/component.h"

class TControl;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };

class TForm : public TObject {
  public:
    TForm();
    ~TForm() override;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    // The window; controls are children of it.
    QWidget* Widget() const;

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    // A fixed client area: the user cannot resize it, and no maximise button is offered.
    void SetFixedClientSize(int width, int height);
    // The window's background colour (a TColor, system colours allowed).
    void SetColor(int color);
    // The window's icon, from a PNG resource.
    void SetIcon(const std::string& pngResource);

    // Sets the order in which Tab moves through the controls.
    void SetTabOrder(const std::vector<TControl*>& controls);

    // The control that has, or will have on activation, the keyboard focus.
    TControl* ActiveControl() const;
    // The window is the one the user works in: it has the keyboard.
    bool Active() const;

    TNotifyEvent OnCreate;
    // The window has become the active one; runs once the activation is complete.
    TNotifyEvent OnActivate;
    std::function<void(TObject* Sender, TCloseAction& Action)> OnClose;
    // A single local file dropped on the window; with no handler, and for anything else
    // (several files, text, a remote address), a drop is refused.
    std::function<void(TObject* Sender, const std::string& FileName)> OnDropFile;

    // Closes the window as the user does: OnClose, then the window goes.
    void Close();
    // The main form has closed: the program is ending.
    bool Closed() const { return closed_; }

    // Components are owned by the form and destroyed with it, in reverse order of creation.
    template <class Component, class... Args>
    Component* Create(Args&&... args) {
        auto component = std::make_unique<Component>(this, std::forward<Args>(args)...);
        Component* raw = component.get();
        components_.push_back(std::move(component));
        return raw;
    }

  private:
    class Window;
    // The first tab stop that is visible and enabled, or nullptr.
    QWidget* FirstTabStop() const;

    std::unique_ptr<Window> window_;
    std::vector<std::unique_ptr<TObject>> components_;
    std::vector<TControl*> tabOrder_;
    bool closed_ = false;  // a main form closes once: its close ends the program
};
