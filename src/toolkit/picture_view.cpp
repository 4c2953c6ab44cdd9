/*
 * Holds one image and paints it, smoothly scaled, into the rectangle FittedRect works out, or
 * paints the placeholder text centred when the image is null.
 */
#include "toolkit/picture_view.h"

#include <QMouseEvent>
#include <QPainter>

PictureView::PictureView(QWidget* parent) : QWidget(parent) {}

void PictureView::SetPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void PictureView::SetPlaceholder(const QString& text) {
    placeholder_ = text;
    update();
}

QRect PictureView::FittedRect(QSize picture, const QRect& area) {
    if (picture.isEmpty() || area.isEmpty()) return {};
    // expandedTo keeps a sliver visible: 1000x1 fitted to 100x50 scales to 100x0, is raised to
    // 100x1 and is centred at y 24.
    const QSize fitted = picture.scaled(area.size(), Qt::KeepAspectRatio).expandedTo({1, 1});
    const QPoint corner(area.x() + (area.width() - fitted.width()) / 2,
                        area.y() + (area.height() - fitted.height()) / 2);
    return {corner, fitted};
}

void PictureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (picture_.isNull()) {
        painter.drawText(rect(), Qt::AlignCenter, placeholder_);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(FittedRect(picture_.size(), rect()), picture_);
}

void PictureView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only with a picture shown, so a double click on the placeholder reports nothing.
    if (event->button() == Qt::LeftButton && !picture_.isNull()) emit doubleClicked();
}
