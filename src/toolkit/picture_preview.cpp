/*
 * Builds the preview window in its constructor: a PictureView fills it inside a Margin border, and
 * its size and place are worked out from the screen under the parent before it is shown.
 */
#include "toolkit/picture_preview.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "toolkit/picture_view.h"

PicturePreview::PicturePreview(const QImage& shown, QSize pictureSize, QWidget* parent)
    : QWidget(parent, Qt::Tool) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Preview");
    auto* view = new PictureView(this);
    view->SetPicture(shown);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Margin, Margin, Margin, Margin);
    layout->addWidget(view);

    QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    // A window's frame is known only once it is shown: the owner window's stands in for it.
    const QWidget* owner = parent != nullptr ? parent->window() : nullptr;
    const QSize frame =
        owner != nullptr ? owner->frameGeometry().size() - owner->geometry().size() : QSize(0, 0);
    // With an available area of 1920x1080 and a 2x30 frame, the limit is 1438x780, so a 4000x3000
    // picture gets a 1438x780 window.
    const QSize limit = QSize(available.width() * 3 / 4, available.height() * 3 / 4) - frame;
    resize((pictureSize + QSize(2 * Margin, 2 * Margin)).boundedTo(limit));
    // move() places the frame's corner.
    const QSize outer = size() + frame;
    // Centring the frame's outer size rather than the client size keeps the whole window centred.
    move(available.center() - QPoint(outer.width() / 2, outer.height() / 2));
}

void PicturePreview::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
