// The start-up baseline: the bare window with one line of text in the program's font size, so
// that the cost of starting the font system, which any window with text pays, shows apart from
// the program's own.

#include <QApplication>
#include <QLabel>

#include "version.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QLabel window("Click on picture = Change background (color)");
    window.setWindowTitle(QString("Quillmere ") + QuillmereVersion);
    window.setFixedSize(471, 423);
    window.show();
    return QApplication::exec();
}
