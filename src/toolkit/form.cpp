#include "toolkit/form.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QFile>
#include <QIcon>
#include <QMimeData>
#include <QUrl>
#include <optional>

#include "raster/color32.h"
#include "toolkit/application.h"
#include "toolkit/control.h"
#include "toolkit/dispatch.h"
#include "toolkit/png_picture.h"

class TForm::Window : public QWidget {
  public:
    explicit Window(TForm& form)
        : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint),
          form_(form) {}

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override { AcceptFile(*event); }
    void dragMoveEvent(QDragMoveEvent* event) override { AcceptFile(*event); }
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

  private:
    // The one local file a drag carries, if the form takes dropped files and the drag lets it
    // be copied.
    std::optional<std::string> DroppedFile(const QDropEvent& event) const;
    void AcceptFile(QDropEvent& event) const;

    TForm& form_;
};

std::optional<std::string> TForm::Window::DroppedFile(const QDropEvent& event) const {
    const QMimeData* mime = event.mimeData();
    if (!form_.OnDropFile || mime == nullptr || !mime->hasUrls()) return std::nullopt;
    if (!(event.possibleActions() & Qt::CopyAction)) return std::nullopt;
    const QList<QUrl> urls = mime->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
    // The name's bytes as the file system holds them.
    return QFile::encodeName(urls.front().toLocalFile()).toStdString();
}

void TForm::Window::AcceptFile(QDropEvent& event) const {
    if (DroppedFile(event)) {
        // Taken as a copy whatever the drag proposes: a move would have the file manager
        // delete the user's file once it is dropped.
        event.setDropAction(Qt::CopyAction);
        event.accept();
    } else {
        event.ignore();
    }
}

void TForm::Window::dropEvent(QDropEvent* event) {
    const std::optional<std::string> file = DroppedFile(*event);
    AcceptFile(*event);
    if (!file) return;
    // Handled once the drop has completed: an error box shown inside it would keep the program
    // the file came from waiting for the drop's end until the box is closed.
    QMetaObject::invokeMethod(
        this, [this, name = *file] { Dispatch([&] { form_.OnDropFile(&form_, name); }); },
        Qt::QueuedConnection);
}

void TForm::Window::closeEvent(QCloseEvent* event) {
    if (form_.closed_) return;
    TCloseAction action = TCloseAction::caHide;
    Dispatch([this, &action] {
        if (form_.OnClose) form_.OnClose(&form_, action);
    });
    if (action == TCloseAction::caNone || action == TCloseAction::caMinimize) {
        event->ignore();
        if (action == TCloseAction::caMinimize) showMinimized();
        return;
    }
    event->accept();
    if (Application->MainForm() == &form_) {
        form_.closed_ = true;
        Application->Terminate();
    }
}

void TForm::Window::showEvent(QShowEvent* event) {
    // No control is named to start with the focus: the first tab stop takes it, not whichever
    // widget Qt would pick from its own chain.
    if (focusWidget() == nullptr) {
        if (QWidget* first = form_.FirstTabStop()) first->setFocus(Qt::ActiveWindowFocusReason);
    }
    QWidget::showEvent(event);
}

bool TForm::Window::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip || event->type() == QEvent::WhatsThis) return true;
    return QWidget::event(event);
}

TForm::TForm() : window_(std::make_unique<Window>(*this)) {
    window_->setAcceptDrops(true);
}

TForm::~TForm() {
    while (!components_.empty()) components_.pop_back();
}

QWidget* TForm::Widget() const {
    return window_.get();
}

std::string TForm::Caption() const {
    return window_->windowTitle().toStdString();
}

void TForm::SetCaption(const std::string& caption) {
    window_->setWindowTitle(QString::fromStdString(caption));
}

void TForm::SetFixedClientSize(int width, int height) {
    window_->setFixedSize(width, height);
}

void TForm::SetColor(int color) {
    const TColor32 rgb = Color32(static_cast<TColor>(color));
    QPalette palette = window_->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(rgb));
    window_->setPalette(palette);
}

void TForm::SetIcon(const std::string& pngResource) {
    window_->setWindowIcon(
        QIcon(QPixmap::fromImage(ReadPngPicture(QString::fromStdString(pngResource)))));
}

void TForm::SetTabOrder(const std::vector<TControl*>& controls) {
    tabOrder_ = controls;
    QWidget* previous = nullptr;
    for (const TControl* control : controls) {
        for (QWidget* widget : control->FocusChain()) {
            if (previous != nullptr) QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
    }
}

QWidget* TForm::FirstTabStop() const {
    for (const TControl* control : tabOrder_) {
        QWidget* widget = control->TabStopWidget();
        if (widget != nullptr && widget->isVisibleTo(window_.get()) &&
            widget->isEnabledTo(window_.get())) {
            return widget;
        }
    }
    return nullptr;
}

TControl* TForm::ActiveControl() const {
    const QWidget* focus = window_->focusWidget();
    if (focus == nullptr) return nullptr;
    for (const auto& component : components_) {
        auto* control = dynamic_cast<TControl*>(component.get());
        if (control != nullptr && control->Widget() != nullptr &&
            (control->Widget() == focus || control->Widget()->isAncestorOf(focus))) {
            return control;
        }
    }
    return nullptr;
}

void TForm::Close() {
    window_->close();
}
