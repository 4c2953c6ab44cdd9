#include "toolkit/up_down.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <algorithm>
#include <string>

#include "toolkit/standard_controls.h"

namespace {

constexpr int RepeatDelay = 300;
constexpr int RepeatInterval = 50;

QToolButton* NewArrow(Qt::ArrowType arrow) {
    auto* button = new QToolButton();
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(RepeatDelay);
    button->setAutoRepeatInterval(RepeatInterval);
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return button;
}

}  // namespace

// The Up and Down keys step the value while the associated edit has the keyboard focus.
class TUpDown::KeyFilter : public QObject {
  public:
    explicit KeyFilter(TUpDown& upDown) : upDown_(upDown) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && upDown_.Enabled()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                upDown_.Step(key == Qt::Key_Up ? 1 : -1);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    TUpDown& upDown_;
};

TUpDown::TUpDown(TForm* owner, TUDOrientation orientation)
    : TControl(owner, new QWidget()), keyFilter_(std::make_unique<KeyFilter>(*this)) {
    const bool horizontal = orientation == TUDOrientation::udHorizontal;
    // The right and the upper arrow raise the value.
    QToolButton* lower = NewArrow(horizontal ? Qt::LeftArrow : Qt::DownArrow);
    QToolButton* higher = NewArrow(horizontal ? Qt::RightArrow : Qt::UpArrow);
    auto* layout =
        new QBoxLayout(horizontal ? QBoxLayout::LeftToRight : QBoxLayout::BottomToTop, Widget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(lower);
    layout->addWidget(higher);
    QObject::connect(lower, &QToolButton::clicked, [this] { Step(-1); });
    QObject::connect(higher, &QToolButton::clicked, [this] { Step(1); });
    SetTabStopPolicy(Qt::NoFocus);
}

// The edit may be gone already; Qt drops a destroyed event filter by itself.
TUpDown::~TUpDown() = default;

void TUpDown::SetRange(int min, int max) {
    min_ = min;
    max_ = max;
    SetPosition(position_);
}

int TUpDown::Position() const {
    return position_;
}

void TUpDown::SetPosition(int position) {
    position_ = std::clamp(position, min_, std::max(min_, max_));
    WriteAssociate();
}

void TUpDown::SetIncrement(int increment) {
    increment_ = increment;
}

void TUpDown::SetAssociate(TEdit* edit) {
    if (associate_ != nullptr) associate_->Widget()->removeEventFilter(keyFilter_.get());
    associate_ = edit;
    if (associate_ != nullptr) associate_->Widget()->installEventFilter(keyFilter_.get());
    WriteAssociate();
}

void TUpDown::Step(int direction, int count) {
    const long long wanted =
        position_ + static_cast<long long>(direction) * count * static_cast<long long>(increment_);
    const int next = static_cast<int>(std::clamp<long long>(wanted, min_, std::max(min_, max_)));
    if (next == position_) return;  // no wrap-around: at a limit a step does nothing
    position_ = next;
    WriteAssociate();
}

void TUpDown::WriteAssociate() {
    if (associate_ != nullptr) associate_->SetText(std::to_string(position_));
}
