#include "toolkit/standard_controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "toolkit/dispatch.h"

namespace {

QPushButton* NewPushButton() {
    auto* button = new QPushButton();
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QLabel* NewLabel() {
    auto* label = new QLabel();
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// No accelerators: '&' is shown as it stands.
QString ButtonText(const std::string& caption) {
    return QString::fromStdString(caption).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

TButton::TButton(TForm* owner) : TControl(owner, NewPushButton()) {
    auto* button = static_cast<QPushButton*>(Widget());
    QObject::connect(button, &QPushButton::clicked, [this] {
        Dispatch([this] {
            if (OnClick) OnClick(this);
        });
    });
}

std::string TButton::Caption() const {
    return static_cast<QPushButton*>(Widget())
        ->text()
        .replace(QStringLiteral("&&"), "&")
        .toStdString();
}

void TButton::SetCaption(const std::string& caption) {
    static_cast<QPushButton*>(Widget())->setText(ButtonText(caption));
}

TLabel::TLabel(TForm* owner) : TControl(owner, NewLabel()) {
    // Painted on the form's surface: beneath every windowed control.
    Widget()->lower();
}

void TLabel::SetBounds(int left, int top, int width, int height) {
    TControl::SetBounds(left, top, width, height);
    AdjustSize();
}

std::string TLabel::Caption() const {
    return static_cast<QLabel*>(Widget())->text().toStdString();
}

void TLabel::SetCaption(const std::string& caption) {
    static_cast<QLabel*>(Widget())->setText(QString::fromStdString(caption));
    AdjustSize();
}

void TLabel::SetWordWrap(bool wordWrap) {
    static_cast<QLabel*>(Widget())->setWordWrap(wordWrap);
    AdjustSize();
}

void TLabel::AdjustSize() {
    auto* label = static_cast<QLabel*>(Widget());
    if (label->wordWrap()) {
        label->resize(label->width(), label->heightForWidth(label->width()));
    } else {
        label->resize(label->sizeHint());
    }
}

TEdit::TEdit(TForm* owner) : TControl(owner, new QLineEdit()) {
    QObject::connect(static_cast<QLineEdit*>(Widget()), &QLineEdit::textChanged, [this] {
        Dispatch([this] {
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
    if (edit->text() != value) edit->setText(value);
}
