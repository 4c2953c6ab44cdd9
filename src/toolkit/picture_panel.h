#pragma once
// The open dialog's picture panel: the selected file's picture, its size and a preview button.

#include <QString>
#include <QWidget>

class QLabel;
class QToolButton;
class PictureView;

class PicturePanel : public QWidget {
    Q_OBJECT
  public:
    explicit PicturePanel(QWidget* parent = nullptr);

    // Reads the file by the item reading rules (a link is followed to its target) and shows
    // it; anything that is no readable picture shows "(None)".
    void ShowFile(const QString& path);

    QLabel* SizeLabel() const { return label_; }
    PictureView* View() const { return view_; }
    QToolButton* PreviewButton() const { return preview_; }

    // Opens the preview window of the picture shown; nothing when there is none.
    void OpenPreview();

  private:
    void ShowNone();

    QLabel* label_;
    PictureView* view_;
    QToolButton* preview_;
};
