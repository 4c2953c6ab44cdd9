#pragma once
// A captioned group of radio buttons in columns (filled column by column).

#include <string>
#include <vector>

#include "toolkit/control.h"

class QRadioButton;

class TRadioGroup : public TControl {
  public:
    explicit TRadioGroup(TForm* owner);

    void SetCaption(const std::string& caption);
    void SetColumns(int columns);
    void SetItems(const std::vector<std::string>& items);
    int ItemIndex() const;
    void SetItemIndex(int index);

    // Runs when the user selects another item, by mouse or keyboard; selecting the item that
    // is selected runs nothing.
    TNotifyEvent OnClick;

    std::vector<QWidget*> FocusChain() const override;
    QWidget* TabStopWidget() const override;

  private:
    void Arrange();
    void Select(int index);

    std::vector<QRadioButton*> buttons_;
    int columns_ = 1;
    int index_ = -1;
};
