#include "toolkit/application.h"

#include <QApplication>
#include <QStyleFactory>

#include "raster/exception_text.h"
#include "toolkit/dispatch.h"
#include "toolkit/error_box.h"
#include "toolkit/form.h"
#include "toolkit/view_registry.h"
#include "toolkit/window_font.h"
#include "toolkit/window_placement.h"

namespace {

TApplication instance;

}  // namespace

TApplication* Application = &instance;

TApplication::~TApplication() {
    // Widgets cannot outlive QApplication: at exit without DestroyForms, leave them to the system.
    if (QCoreApplication::instance() == nullptr) {
        for (auto& form : forms_) static_cast<void>(form.release());
    }
}

void TApplication::Initialize() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(WindowFont());
    // The main form's close ends the program; an error box closed before the main window
    // appears must not.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form) {
    TForm* created = form.get();
    forms_.push_back(std::move(form));
    if (mainForm_ == nullptr) mainForm_ = created;
    Dispatch([created] {
        if (created->OnCreate) created->OnCreate(created);
    });
    created->Widget()->winId();  // the window exists from here on, still hidden
}

int TApplication::Run() {
    if (mainForm_ == nullptr) return 0;
    QWidget* window = mainForm_->Widget();
    CentreWhenShown(*window);
    window->show();
    running_ = true;
    const int code = window->isVisible() ? QApplication::exec() : 0;
    running_ = false;
    DestroyForms();
    return code;
}

void TApplication::Terminate() {
    if (running_) QCoreApplication::exit(0);
}

void TApplication::ProcessMessages() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    FlushViews();
    // The views' paint requests are posted events: deliver them before returning.
    QCoreApplication::sendPostedEvents();
}

void TApplication::HandleException(std::exception_ptr error) {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    CancelViewPresses();
    const std::optional<std::string> text = ExceptionDisplayText(error);
    if (!text) return;
    if (errorBox_) {
        errorBox_(Title, *text);
    } else {
        ShowErrorBox(Title, *text);
    }
}

void TApplication::SetErrorBoxShower(ErrorBoxShower shower) {
    errorBox_ = std::move(shower);
}

void TApplication::DestroyForms() {
    mainForm_ = nullptr;
    while (!forms_.empty()) forms_.pop_back();
}
