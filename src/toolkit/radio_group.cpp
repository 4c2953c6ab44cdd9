#include "toolkit/radio_group.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <algorithm>

#include "toolkit/group_box_style.h"

TRadioGroup::TRadioGroup(TForm* owner) : TControl(owner, new QGroupBox()) {
    auto* style = new GroupBoxStyle();
    style->setParent(Widget());  // a widget does not own its style
    Widget()->setStyle(style);
    auto* layout = new QGridLayout(Widget());
    layout->setContentsMargins(8, 2, 4, 2);
    layout->setSpacing(0);
    SetTabStopPolicy(Qt::NoFocus);
}

void TRadioGroup::SetCaption(const std::string& caption) {
    static_cast<QGroupBox*>(Widget())->setTitle(QString::fromStdString(caption));
}

void TRadioGroup::SetColumns(int columns) {
    columns_ = std::max(1, columns);
    Arrange();
}

void TRadioGroup::SetItems(const std::vector<std::string>& items) {
    for (QRadioButton* button : buttons_) delete button;
    buttons_.clear();
    index_ = -1;
    for (const std::string& item : items) {
        auto* button = new QRadioButton(QString::fromStdString(item), Widget());
        const int index = static_cast<int>(buttons_.size());
        // clicked comes from the user alone (mouse, Space, arrow keys), never from setChecked.
        QObject::connect(button, &QRadioButton::clicked, [this, index] {
            if (index == index_) return;
            Select(index);
            Raise([this] {
                if (OnClick) OnClick(this);
            });
        });
        buttons_.push_back(button);
    }
    Arrange();
    Select(-1);
}

int TRadioGroup::ItemIndex() const {
    return index_;
}

void TRadioGroup::SetItemIndex(int index) {
    if (index < -1 || index >= static_cast<int>(buttons_.size())) index = -1;
    Select(index);
}

// Items fill each column top to bottom before the next column starts.
void TRadioGroup::Arrange() {
    auto* layout = static_cast<QGridLayout*>(Widget()->layout());
    const int count = static_cast<int>(buttons_.size());
    const int rows = std::max(1, (count + columns_ - 1) / columns_);
    for (int i = 0; i < count; ++i) {
        layout->removeWidget(buttons_[i]);
        layout->addWidget(buttons_[i], i % rows, i / rows);
    }
    for (int column = 0; column < layout->columnCount(); ++column) {
        layout->setColumnStretch(column, column < columns_ ? 1 : 0);
    }
}

// The selected button is the group's one tab stop; the group box passes its focus on to it. (A
// focus proxy would make the group box itself a stop in the Tab chain.)
void TRadioGroup::Select(int index) {
    index_ = index;
    for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) {
        QRadioButton* button = buttons_[i];
        if (i == index) {
            button->setChecked(true);
        } else if (button->isChecked()) {
            button->setAutoExclusive(false);
            button->setChecked(false);
            button->setAutoExclusive(true);
        }
        button->setFocusPolicy(i == index || (index < 0 && i == 0) ? Qt::StrongFocus
                                                                   : Qt::ClickFocus);
    }
}

std::vector<QWidget*> TRadioGroup::FocusChain() const {
    return {buttons_.begin(), buttons_.end()};
}

QWidget* TRadioGroup::TabStopWidget() const {
    if (buttons_.empty()) return nullptr;
    return buttons_[std::max(index_, 0)];
}
