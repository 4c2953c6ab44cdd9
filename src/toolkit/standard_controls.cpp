/*
 * Wraps Qt widgets as the form's buttons, labels and edits, each passing its Qt signal to an event
 * through Raise. Buttons escape '&', click on Enter and build their tooltip from hint and shortcut
 * name; labels paint their own text and resize after every change of text, wrap mode or bounds.
 */
#include "toolkit/standard_controls.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "toolkit/shortcut.h"
#include "toolkit/window_font.h"

namespace {

// Never a default button; Enter clicks the focused one, as Space does, the way push buttons
// behave on the desktop the window comes from.
class PushButton : public QPushButton {
  public:
    PushButton() {
        // Both are cleared so that no button of the window takes Enter for itself; Enter reaches
        // only the focused one, through keyPressEvent.
        setAutoDefault(false);
        setDefault(false);
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Key_Return is the main keyboard's key and Key_Enter the keypad's; click() emits clicked
        // as a mouse click would.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

// Plain text drawn at the top left, wrapped within the width when asked. Lighter than QLabel,
// which lays its text out both to size itself and to paint: the zoom readout changes on every
// mouse move over the view.
class LabelWidget : public QWidget {
  public:
    QString Text;
    bool WordWrap = false;

    // Shared by painting and AdjustSize, so the measured text wraps exactly as the painted one.
    int Flags() const { return Qt::AlignLeft | Qt::AlignTop | (WordWrap ? Qt::TextWordWrap : 0); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Flags(), Text);
    }
};

LabelWidget* Label(QWidget* widget) {
    return static_cast<LabelWidget*>(widget);
}

// No accelerators: '&' is shown as it stands.
QString ButtonText(const std::string& caption) {
    // Qt reads a single '&' as an accelerator mark; doubled, "Save & Exit" shows as typed.
    return QString::fromStdString(caption).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

TButton::TButton(TForm* owner) : TControl(owner, new PushButton()) {
    auto* button = static_cast<QPushButton*>(Widget());
    QObject::connect(button, &QPushButton::clicked, [this] {
        Raise([this] {
            if (OnClick) OnClick(this);
        });
    });
}

std::string TButton::Caption() const {
    // Undoes ButtonText's doubling, so Caption returns the text SetCaption was given.
    return static_cast<QPushButton*>(Widget())
        ->text()
        .replace(QStringLiteral("&&"), "&")
        .toStdString();
}

void TButton::SetCaption(const std::string& caption) {
    static_cast<QPushButton*>(Widget())->setText(ButtonText(caption));
}

void TButton::SetHint(const std::string& hint) {
    hint_ = hint;
    UpdateToolTip();
}

void TButton::SetShortCut(QKeyCombination key) {
    auto* button = static_cast<QPushButton*>(Widget());
    // The shortcut is a child of the button, so it follows the button's visibility and enablement;
    // click() does nothing on a disabled button.
    AddShortCut(button, key, [button] { button->click(); });
    shortCutText_ = ShortCutText(key);
    UpdateToolTip();
}

// Hint "Open" with Ctrl+O gives "Open (Ctrl+O)"; no hint gives "(Ctrl+O)"; neither gives an empty
// tooltip, so none shows.
void TButton::UpdateToolTip() {
    QString text = QString::fromStdString(hint_);
    if (!shortCutText_.empty()) {
        if (!text.isEmpty()) text += ' ';
        text += '(' + QString::fromStdString(shortCutText_) + ')';
    }
    Widget()->setToolTip(text);
}

TLabel::TLabel(TForm* owner) : TControl(owner, new LabelWidget()) {
    Widget()->setFont(LabelFont(Widget()->font()));
    // Painted on the form's surface: beneath every windowed control.
    Widget()->lower();
}

void TLabel::SetBounds(int left, int top, int width, int height) {
    // The size is worked out again after the base class sets it: without wrapping, the text's
    // width replaces the given one.
    TControl::SetBounds(left, top, width, height);
    AdjustSize();
}

std::string TLabel::Caption() const {
    return Label(Widget())->Text.toStdString();
}

void TLabel::SetCaption(const std::string& caption) {
    Label(Widget())->Text = QString::fromStdString(caption);
    AdjustSize();
    // The text can change while the size stays, and resize alone then repaints nothing.
    Widget()->update();
}

void TLabel::SetWordWrap(bool wordWrap) {
    Label(Widget())->WordWrap = wordWrap;
    AdjustSize();
    Widget()->update();
}

void TLabel::AdjustSize() {
    LabelWidget* label = Label(Widget());
    const QFontMetrics metrics = label->fontMetrics();
    if (label->WordWrap) {
        // Unbounded height lets boundingRect wrap at the current width; empty text still keeps one
        // line's height.
        const QRect room(0, 0, label->width(), QWIDGETSIZE_MAX);
        const int height = metrics.boundingRect(room, label->Flags(), label->Text).height();
        label->resize(label->width(), std::max(height, metrics.height()));
    } else {
        label->resize(metrics.horizontalAdvance(label->Text), metrics.height());
    }
}

TEdit::TEdit(TForm* owner) : TControl(owner, new QLineEdit()) {
    QObject::connect(static_cast<QLineEdit*>(Widget()), &QLineEdit::textChanged, [this] {
        Raise([this] {
            if (OnChange) OnChange(this);
        });
    });
}

std::string TEdit::Text() const {
    return static_cast<QLineEdit*>(Widget())->text().toStdString();
}

void TEdit::SetText(const std::string& text) {
    const QString value = QString::fromStdString(text);
    auto* edit = static_cast<QLineEdit*>(Widget());
    // Equal text never reaches setText, so OnChange runs only for a real change.
    if (edit->text() != value) edit->setText(value);
}
