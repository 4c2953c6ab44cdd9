#include "toolkit/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <csignal>

#include "toolkit/application.h"
#include "toolkit/dispatch.h"
#include "toolkit/form.h"

namespace {

constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The handler's only way to the message loop: one byte a signal down a pipe.
int signalPipe[2] = {-1, -1};

extern "C" void WakeLoopOnStopSignal(int signal) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    // A full pipe already wakes the loop: the byte may be dropped.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

// Reads the pipe in the message loop and closes the main form when it may.
class StopSignalReader : public QObject {
  public:
    StopSignalReader(int readEnd, QObject* parent)
        : QObject(parent), notifier_(readEnd, QSocketNotifier::Read) {
        connect(&notifier_, &QSocketNotifier::activated, this, [this, readEnd] {
            unsigned char bytes[64];
            while (::read(readEnd, bytes, sizeof bytes) > 0) {
            }
            CloseWhenNoHandlerRuns();
        });
        // A handler that runs on (a Save writing, a dialog closing) is looked at again shortly.
        retry_.setInterval(50);
        connect(&retry_, &QTimer::timeout, this, &StopSignalReader::CloseWhenNoHandlerRuns);
    }

  private:
    void CloseWhenNoHandlerRuns() {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        if (HandlerRunning()) {
            retry_.start();
            return;
        }
        retry_.stop();
        if (TForm* form = Application->MainForm()) form->Close();
    }

    QSocketNotifier notifier_;
    QTimer retry_;
};

}  // namespace

void CloseMainFormOnStopSignals() {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    // Owned by the application object, so that it goes before Qt does.
    new StopSignalReader(signalPipe[0], QCoreApplication::instance());
    struct sigaction action {};
    action.sa_handler = WakeLoopOnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : StopSignals) {
        struct sigaction before {};
        ::sigaction(signal, nullptr, &before);
        if (before.sa_handler != SIG_IGN) ::sigaction(signal, &action, nullptr);
    }
}
