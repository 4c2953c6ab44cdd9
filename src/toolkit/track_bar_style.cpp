#include "toolkit/track_bar_style.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

// Fusion, the program's style, sizes the thumb from the slider's thickness and draws it one
// pixel inside that rectangle on each side.
constexpr int ThumbInset = 1;

}  // namespace

TrackBarStyle::TrackBarStyle()
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

int TrackBarStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                               const QWidget* widget) const {
    if (metric == PM_SliderThickness) return thumbLength_ + 2 * ThumbInset;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QRect TrackBarStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                    SubControl subControl, const QWidget* widget) const {
    const QRect rect = QProxyStyle::subControlRect(control, option, subControl, widget);
    if (control != CC_Slider || (subControl != SC_SliderHandle && subControl != SC_SliderGroove)) {
        return rect;
    }
    // The style leaves room for the ticks beside the thumb: where the bar is too low for both,
    // the drawn thumb moves back inside it, and the groove moves with it.
    const QRect thumb = QProxyStyle::subControlRect(control, option, SC_SliderHandle, widget)
                            .adjusted(0, ThumbInset, 0, -ThumbInset);
    const QRect bar = option->rect;
    int shift = 0;
    if (thumb.top() < bar.top()) {
        shift = bar.top() - thumb.top();
    } else if (thumb.bottom() > bar.bottom()) {
        shift = bar.bottom() - thumb.bottom();
    }
    return rect.translated(0, shift);
}
