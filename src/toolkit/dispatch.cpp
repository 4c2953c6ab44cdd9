#include "toolkit/dispatch.h"

#include "toolkit/application.h"

void Dispatch(const std::function<void()>& handler) noexcept {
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
