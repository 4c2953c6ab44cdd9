#pragma once
// The look of a horizontal track bar: the application's style with the drawn thumb's length
// across the channel set, and the thumb kept whole inside a bar too low for it and its ticks.

#include <QProxyStyle>

class TrackBarStyle : public QProxyStyle {
  public:
    // Draws as the application's style does at the time of creation.
    TrackBarStyle();

    int ThumbLength() const { return thumbLength_; }
    void SetThumbLength(int length) { thumbLength_ = length; }

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl subControl, const QWidget* widget) const override;

  private:
    int thumbLength_ = 20;
};
