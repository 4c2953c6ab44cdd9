// Start-up: the application, its one window, and the message loop until the window closes.

#include <QGuiApplication>

#include "toolkit/guarded_application.h"

#include "app/form1.h"
#include "toolkit/application.h"

int main(int argc, char** argv) {
    GuardedApplication qtApplication(argc, argv);
    // Lets the desktop match the window to its installed entry and icon.
    QGuiApplication::setDesktopFileName("io.github.quillmere.Quillmere");
    Application->Initialize();
    Application->MainFormOnTaskBar = true;
    Application->Title = "Quillmere";
    Application->CreateForm(Form1);
    return Application->Run();
}
