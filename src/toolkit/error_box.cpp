#include "toolkit/error_box.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>

namespace {

// What the window manager needs beside the caption: its window-menu icon and three buttons,
// each about a square of the title's line height, and the padding between them.
constexpr int TitleBarSquares = 5;

// The width a title bar needs to show caption in full, in the desktop's title font, bold as
// most window managers draw it.
int TitleBarWidth(const QString& caption) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(caption) + TitleBarSquares * metrics.height();
}

}  // namespace

void ShowErrorBox(const std::string& caption, const std::string& text) {
    QPointer<QWidget> focus = QApplication::focusWidget();
    const QString title = QString::fromStdString(caption);
    QMessageBox box(QMessageBox::Critical, title, QString::fromStdString(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);  // a file name with '<' in it is not markup
    box.setWindowModality(Qt::ApplicationModal);
    // A short message would make the box too narrow for its caption ("Qu… ere").
    if (auto* layout = qobject_cast<QGridLayout*>(box.layout())) {
        layout->addItem(new QSpacerItem(TitleBarWidth(title), 0, QSizePolicy::Minimum),
                        layout->rowCount(), 0, 1, layout->columnCount());
    }
    box.exec();
    if (focus) focus->setFocus(Qt::OtherFocusReason);
}
