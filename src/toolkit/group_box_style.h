#pragma once
// The look of a group box: the application's style, with the frame's picture read by libpng.
// The style's own read guesses the format, which loads every picture plugin (libtiff and the
// rest) while the first frame is painted.

#include <QPixmap>
#include <QProxyStyle>

class GroupBoxStyle : public QProxyStyle {
  public:
    // Draws as the application's style does at the time of creation.
    GroupBoxStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;

  private:
    QPixmap frame_;
};
