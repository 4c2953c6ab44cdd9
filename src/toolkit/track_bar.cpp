#include "toolkit/track_bar.h"

#include <QSlider>

#include "toolkit/track_bar_style.h"

namespace {

QSlider* NewSlider() {
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setTickInterval(1);
    slider->setTickPosition(QSlider::TicksBelow);
    return slider;
}

}  // namespace

TTrackBar::TTrackBar(TForm* owner) : TControl(owner, NewSlider()), style_(new TrackBarStyle()) {
    QSlider* slider = Slider();
    style_->setParent(slider);  // a widget does not own its style
    slider->setStyle(style_);
    slider->setRange(0, 10);
    const auto change = [this] {
        Raise([this] {
            if (OnChange) OnChange(this);
        });
    };
    // A change of value, by the user or the program, reports once.
    QObject::connect(slider, &QSlider::valueChanged, change);
    // A user action that leaves the value where it is (a key press at an end) reports too.
    // The action has moved the slider position already; the value follows it afterwards.
    QObject::connect(slider, &QSlider::actionTriggered, [slider, change](int action) {
        if (action != QAbstractSlider::SliderNoAction &&
            slider->sliderPosition() == slider->value())
            change();
    });
    QObject::connect(slider, &QSlider::sliderReleased, change);
}

QSlider* TTrackBar::Slider() const {
    return static_cast<QSlider*>(Widget());
}

void TTrackBar::SetRange(int min, int max) {
    Slider()->setRange(min, max);
}
int TTrackBar::Min() const {
    return Slider()->minimum();
}
int TTrackBar::Max() const {
    return Slider()->maximum();
}
void TTrackBar::SetPageSize(int pageSize) {
    Slider()->setPageStep(pageSize);
}
void TTrackBar::SetLineSize(int lineSize) {
    Slider()->setSingleStep(lineSize);
}

void TTrackBar::SetTickMarks(TTickMarks marks) {
    switch (marks) {
        case TTickMarks::tmBottomRight:
            Slider()->setTickPosition(QSlider::TicksBelow);
            break;
        case TTickMarks::tmTopLeft:
            Slider()->setTickPosition(QSlider::TicksAbove);
            break;
        case TTickMarks::tmBoth:
            Slider()->setTickPosition(QSlider::TicksBothSides);
            break;
    }
}

int TTrackBar::ThumbLength() const {
    return style_->ThumbLength();
}

void TTrackBar::SetThumbLength(int length) {
    style_->SetThumbLength(length);
    Slider()->updateGeometry();
    Slider()->update();
}

int TTrackBar::Position() const {
    return Slider()->value();
}
void TTrackBar::SetPosition(int position) {
    Slider()->setValue(position);
}
