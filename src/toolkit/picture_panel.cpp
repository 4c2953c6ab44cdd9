/*
 * Shows the picture of the file the dialog points at, with its size, and opens a larger preview of
 * it on request. Each read goes through Read, which turns an empty bitmap or any std::exception
 * from the reader into no picture and keeps only a copy scaled to a bound. shownFile_ holds the
 * canonical name of the file shown, or is empty, and the preview button is enabled exactly while
 * it is set.
 */
#include "toolkit/picture_panel.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>
#include <optional>

#include "toolkit/bitmap_image.h"
#include "toolkit/picture_preview.h"
#include "toolkit/picture_view.h"

namespace {

struct ReadPicture {
    QSize size;    // the picture's own
    QImage image;  // scaled down to the bound asked for
};

// Whatever cannot be read has no picture; the reason shows when the user loads it.
std::optional<ReadPicture> Read(const PictureReader& reader, const QString& file, QSize bound) {
    try {
        const TBitmap32 picture = reader(file.toStdString());
        if (picture.Empty()) return std::nullopt;
        // The picture's own size is taken here, before the full bitmap goes out of scope, so only
        // the scaled copy outlives the read.
        return ReadPicture{{picture.Width(), picture.Height()}, FittedImage(picture, bound)};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

PicturePanel::PicturePanel(PictureReader reader, QWidget* parent)
    : QWidget(parent),
      reader_(std::move(reader)),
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
    // Starts in the empty state, so that shownFile_, the label and the button agree from the
    // outset.
    ShowNone();
}

void PicturePanel::ShowFile(const QString& path) {
    // canonicalFilePath follows links; it is empty when the target is missing.
    const QFileInfo target(QFileInfo(path).canonicalFilePath());
    if (path.isEmpty() || !target.isFile()) {
        ShowNone();
        return;
    }
    // At least KeptSide per side, in device pixels: a 150x150 view at ratio 2 asks for 1024x1024,
    // so the copy stays sharp when the dialog grows.
    const QSize bound = view_->size().expandedTo({KeptSide, KeptSide}) * view_->devicePixelRatioF();
    const std::optional<ReadPicture> picture = Read(reader_, target.filePath(), bound);
    if (!picture) {
        ShowNone();
        return;
    }
    shownFile_ = target.filePath();
    label_->setText(QString::asprintf(" (%dx%d)", picture->size.width(), picture->size.height()));
    view_->SetPicture(picture->image);
    preview_->setEnabled(true);
}

void PicturePanel::ShowName(const QString& path, bool selectedInList) {
    const QString target = QFileInfo(path).canonicalFilePath();
    // shownFile_ is canonical too, so a link or a relative name for the file already shown keeps
    // it without a second read.
    if (!target.isEmpty() && target == shownFile_) return;
    if (selectedInList) {
        ShowFile(path);
    } else {
        ShowNone();
    }
}

void PicturePanel::ShowNone() {
    shownFile_.clear();
    label_->setText("Picture:");
    view_->SetPicture({});
    preview_->setEnabled(false);
}

void PicturePanel::OpenPreview() {
    if (shownFile_.isEmpty()) return;
    // As sharp as the whole screen can show it, should the window be made that large.
    const QScreen* screen =
        this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    const QSize bound = screen->availableGeometry().size() * screen->devicePixelRatio();
    const std::optional<ReadPicture> picture = Read(reader_, shownFile_, bound);
    // A file removed or no longer readable since it was shown empties the panel rather than
    // opening an empty preview.
    if (!picture) {
        ShowNone();
        return;
    }
    auto* preview = new PicturePreview(picture->image, picture->size, this);
    preview->show();
    preview->activateWindow();
}
