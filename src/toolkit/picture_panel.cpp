#include "toolkit/picture_panel.h"

#include <QFileInfo>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

#include "files/codec/item_file_reader.h"
#include "files/picture_decoders.h"
#include "toolkit/bitmap_image.h"
#include "toolkit/picture_preview.h"
#include "toolkit/picture_view.h"

PicturePanel::PicturePanel(QWidget* parent)
    : QWidget(parent),
      label_(new QLabel(this)),
      view_(new PictureView(this)),
      preview_(new QToolButton(this)) {
    view_->SetPlaceholder("(None)");
    view_->setMinimumSize(150, 150);
    view_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    preview_->setText("Preview");
    preview_->setToolTip("Preview");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label_);
    layout->addWidget(view_, 1);
    layout->addWidget(preview_, 0, Qt::AlignLeft);
    connect(preview_, &QToolButton::clicked, this, &PicturePanel::OpenPreview);
    connect(view_, &PictureView::doubleClicked, this, &PicturePanel::OpenPreview);
    ShowNone();
}

void PicturePanel::ShowFile(const QString& path) {
    // canonicalFilePath follows links; it is empty when the target is missing.
    const QFileInfo target(QFileInfo(path).canonicalFilePath());
    if (path.isEmpty() || !target.isFile()) {
        ShowNone();
        return;
    }
    QImage picture;
    try {
        picture = ToQImage(ReadItemFile(target.filePath().toStdString(), QtPictureDecoders()));
    } catch (const std::exception&) {
        // Whatever cannot be loaded has no preview; the reason shows when the user loads it.
        ShowNone();
        return;
    }
    if (picture.isNull()) {
        ShowNone();
        return;
    }
    label_->setText(QString::asprintf(" (%dx%d)", picture.width(), picture.height()));
    view_->SetPicture(picture);
    preview_->setEnabled(true);
}

void PicturePanel::ShowNone() {
    label_->setText("Picture:");
    view_->SetPicture({});
    preview_->setEnabled(false);
}

void PicturePanel::OpenPreview() {
    if (view_->Picture().isNull()) return;
    auto* preview = new PicturePreview(view_->Picture(), this);
    preview->show();
    preview->activateWindow();
}
