// A second start-up reference: the window a Qt developer writes first, of the program's size and
// title, with nothing in it.

#include <QApplication>
#include <QWidget>

#include "version.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QString("Quillmere ") + QuillmereVersion);
    window.setFixedSize(471, 423);
    window.show();
    return QApplication::exec();
}
