#pragma once
// A picture shown scaled to fit its widget, proportions kept and centred, or a text in its place.

#include <QImage>
#include <QString>
#include <QWidget>

class PictureView : public QWidget {
    Q_OBJECT
  public:
    explicit PictureView(QWidget* parent = nullptr);

    // A null image shows the placeholder text instead.
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return picture_; }
    const QString& Placeholder() const { return placeholder_; }
    void SetPlaceholder(const QString& text);

    // Where the picture lies inside area: as large as fits, proportions kept, centred.
    static QRect FittedRect(QSize picture, const QRect& area);

  signals:
    void doubleClicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    QImage picture_;
    QString placeholder_;
};
