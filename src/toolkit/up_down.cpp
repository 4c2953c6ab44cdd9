#include "toolkit/up_down.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <algorithm>
#include <charconv>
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

// The edit's text is the value, whoever wrote it last (the program may write "0" after steps
// had taken the value elsewhere); a text that is no number within the range leaves the value.
int TUpDown::Position() const {
    if (associate_ == nullptr) return position_;
    const std::string text = associate_->Text();
    const char* last = text.data() + text.size();
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), last, value);
    if (error != std::errc() || end != last || value < min_ || value > std::max(min_, max_))
        return position_;
    return value;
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
    const int current = Position();
    const long long wanted =
        current + static_cast<long long>(direction) * count * static_cast<long long>(increment_);
    const int next = static_cast<int>(std::clamp<long long>(wanted, min_, std::max(min_, max_)));
    position_ = current;
    if (next == current) return;  // no wrap-around: at a limit a step does nothing
    position_ = next;
    WriteAssociate();
    Raise([this, direction] {
        if (OnClick) OnClick(this, direction > 0 ? TUDBtnType::btNext : TUDBtnType::btPrev);
    });
}

void TUpDown::WriteAssociate() {
    if (associate_ != nullptr) associate_->SetText(std::to_string(position_));
}
