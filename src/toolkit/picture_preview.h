#pragma once
// The preview window of the open dialog's picture panel.

#include <QImage>
#include <QWidget>

// A sizeable tool window captioned "Preview" showing the picture scaled to fit, proportions
// kept: sized to the picture (pictureSize, its own size; shown may be a copy scaled down) plus
// 10 pixels and its frame, at most three quarters of the screen's width and height, centred on
// the screen. Esc closes it; it deletes itself on close.
class PicturePreview : public QWidget {
    Q_OBJECT
  public:
    static constexpr int Margin = 5;

    PicturePreview(const QImage& shown, QSize pictureSize, QWidget* parent);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};
