#pragma once
// The application object: start-up, the message loop, and the default exception display.

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TForm;

// Shows a text as the error box does: caption, text, one OK button, the stop icon.
using ErrorBoxShower = std::function<void(const std::string& caption, const std::string& text)>;

class TApplication {
  public:
    TApplication() = default;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;
    ~TApplication();

    // Registers the window font (Tahoma where installed, else the system's sans).
    void Initialize();

    bool MainFormOnTaskBar = false;
    std::string Title;

    // Builds the form (its components from the constructor), runs its OnCreate through the
    // dispatch point, and makes the first form the main form. The application owns it.
    template <class Form>
    void CreateForm(Form*& reference) {
        auto form = std::make_unique<Form>();
        reference = form.get();
        AdoptForm(std::move(form));
    }

    // Shows the main form centred on the work area, then runs the message loop until the
    // main form closes. Returns the exit code.
    int Run();

    // Ends the message loop that Run started; outside Run it does nothing.
    void Terminate();

    // Runs every pending event, including repaints: a view changed before the call shows
    // its new pixels when it returns.
    void ProcessMessages();

    // The default exception display: cancels any mouse capture, then shows
    // ExceptionDisplayText in the error box captioned Title.
    void HandleException(std::exception_ptr error);

    // Tests replace the error box with a recorder; an empty function restores the box.
    void SetErrorBoxShower(ErrorBoxShower shower);

    TForm* MainForm() const { return mainForm_; }
    // Destroys the forms (tests build a fresh form per case).
    void DestroyForms();

  private:
    void AdoptForm(std::unique_ptr<TForm> form);

    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    ErrorBoxShower errorBox_;
    bool running_ = false;
};

extern TApplication* Application;
