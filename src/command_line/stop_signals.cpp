#include "command_line/stop_signals.h"

#include <unistd.h>

#include <atomic>
#include <csignal>

namespace {

enum State : int { BetweenExports, Exporting, Ending };

// Shared with the handler, which may run on any thread: lock-free atomics only.
std::atomic<int> state{BetweenExports};
std::atomic<int> held{0};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void HoldOrEndOnStopSignal(int signal) {
    held.store(signal);
    int expected = BetweenExports;
    // Nothing of ours is half done between exports; the claim keeps the next one from starting.
    if (state.compare_exchange_strong(expected, Ending)) ::_exit(StopStatus(signal));
}

}  // namespace

void HoldStopSignalsDuringExports() {
    struct sigaction action {};
    action.sa_handler = HoldOrEndOnStopSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : StopSignals) sigaddset(&action.sa_mask, signal);
    // Calls under way are resumed: an export goes on as if nothing had come.
    action.sa_flags = SA_RESTART;
    for (const int signal : StopSignals) {
        struct sigaction before {};
        ::sigaction(signal, nullptr, &before);
        if (before.sa_handler != SIG_IGN) ::sigaction(signal, &action, nullptr);
    }
}

ExportUnderWay::ExportUnderWay() {
    for (int expected = BetweenExports; !state.compare_exchange_weak(expected, Exporting);
         expected = BetweenExports) {
        // A handler on another thread is ending the program: no export starts now.
        if (expected == Ending) {
            while (true) ::pause();
        }
    }
}

ExportUnderWay::~ExportUnderWay() {
    state.store(BetweenExports);
}

int HeldStopSignal() {
    return held.load();
}

int StopStatus(int signal) {
    return 128 + signal;
}
