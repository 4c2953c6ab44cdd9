#include "toolkit/dispatch.h"

#include "toolkit/application.h"

namespace {

int runningHandlers = 0;

class RunningHandler {
  public:
    RunningHandler() noexcept { ++runningHandlers; }
    ~RunningHandler() { --runningHandlers; }
    RunningHandler(const RunningHandler&) = delete;
    RunningHandler& operator=(const RunningHandler&) = delete;
};

}  // namespace

void Dispatch(const std::function<void()>& handler) noexcept {
    const RunningHandler running;
    try {
        handler();
    } catch (...) {
        try {
            Application->HandleException(std::current_exception());
        } catch (...) {
            // The display itself failed (no memory for the box): the program goes on regardless.
        }
    }
}

bool HandlerRunning() noexcept {
    return runningHandlers > 0;
}
