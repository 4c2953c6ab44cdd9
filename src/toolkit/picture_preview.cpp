#include "toolkit/picture_preview.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "toolkit/picture_view.h"

PicturePreview::PicturePreview(const QImage& picture, QWidget* parent) : QWidget(parent, Qt::Tool) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Preview");
    auto* view = new PictureView(this);
    view->SetPicture(picture);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Margin, Margin, Margin, Margin);
    layout->addWidget(view);

    QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    // The frame is known only once the window exists; before that it counts as none.
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize limit = QSize(available.width() * 3 / 4, available.height() * 3 / 4) - frame;
    resize((picture.size() + QSize(2 * Margin, 2 * Margin)).boundedTo(limit));
    move(available.center() - QPoint(width() / 2, height() / 2));
}

void PicturePreview::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
