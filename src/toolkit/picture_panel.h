#pragma once
// The picture dialogs' panel: the selected file's picture, its size and a preview button.

#include <QSize>
#include <QString>
#include <QWidget>

#include "toolkit/picture_reader.h"

class QLabel;
class QToolButton;
class PictureView;

class PicturePanel : public QWidget {
    Q_OBJECT
  public:
    // The smallest picture the panel keeps, so that it still looks sharp when the dialog grows.
    static constexpr int KeptSide = 512;

    explicit PicturePanel(PictureReader reader, QWidget* parent = nullptr);

    // Reads the file with the reader (a link is followed to its target) and shows it;
    // anything that is no readable picture, or needs more memory than can be had, shows
    // "(None)". Only a copy scaled to the panel is kept: the full picture is freed at once.
    void ShowFile(const QString& path);
    // The name in the dialog's name box, path: the picture shown stays where it names that
    // file; a file the list has selected is read and shown; a name typed there is not read, and
    // the panel shows "(None)" for it.
    void ShowName(const QString& path, bool selectedInList);

    QLabel* SizeLabel() const { return label_; }
    PictureView* View() const { return view_; }
    QToolButton* PreviewButton() const { return preview_; }

    // Reads the picture shown again and opens the preview window of it; where it can no
    // longer be read, the panel shows "(None)" instead.
    void OpenPreview();

  private:
    void ShowNone();

    PictureReader reader_;
    QLabel* label_;
    PictureView* view_;
    QToolButton* preview_;
    QString shownFile_;
};
