#include "toolkit/error_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

void ShowErrorBox(const std::string& caption, const std::string& text) {
    QPointer<QWidget> focus = QApplication::focusWidget();
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);  // a file name with '<' in it is not markup
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    if (focus) focus->setFocus(Qt::OtherFocusReason);
}
