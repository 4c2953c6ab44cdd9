// The start-up baseline: the window a Qt developer writes first, of the program's size and
// title, with nothing in it.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Quillmere 1.5.0");
    window.setFixedSize(471, 423);
    window.show();
    return QApplication::exec();
}
