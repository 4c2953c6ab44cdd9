// Start-up: the arguments; then the application, its one window, and the message loop until the
// window closes.

#include <QGuiApplication>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "toolkit/guarded_application.h"
#include "toolkit/platform_choice.h"

#include "app/form1.h"
#include "app/startup_item.h"
#include "command_line/command_line.h"
#include "command_line/export_command.h"
#include "command_line/headless_pictures.h"
#include "toolkit/application.h"
#include "toolkit/stop_signals.h"

int main(int argc, char** argv) {
    // A file size limit fails the write that crosses it, which is reported and undone, instead of
    // ending the program half way through.
    std::signal(SIGXFSZ, SIG_IGN);
    const CommandLine command = ParseCommandLine(std::vector<std::string>(argv, argv + argc));
    if (command.What != CommandLine::Action::Window) {
        const HeadlessPictures pictures;
        return RunWithoutWindow(command, pictures.Decoders());
    }
    // X after Wayland first: a display for either will do.
    AddX11Fallback();
    if (!HasDisplay()) {
        std::fputs("cannot open a window: no display\n", stderr);
        return 1;
    }
    // The arguments are the program's own: Qt is given none to read.
    int qtArgc = 1;
    GuardedApplication qtApplication(qtArgc, argv);
    // Lets the desktop match the window to its installed entry and icon.
    QGuiApplication::setDesktopFileName("io.github.quillmere.Quillmere");
    Application->Initialize();
    Application->MainFormOnTaskBar = true;
    Application->Title = "Quillmere";
    Application->CreateForm(Form1);
    if (!command.ItemFile.empty()) LoadItemWhenShown(*Form1, command.ItemFile);
    CloseMainFormOnStopSignals();
    return Application->Run();
}
