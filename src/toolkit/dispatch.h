#pragma once
// The one place where control events reach the program's handlers. Any exception a handler
// throws stops there and goes to the application's exception display; it never unwinds
// through Qt's frames (Qt is built without exception support).

#include <functional>

void Dispatch(const std::function<void()>& handler) noexcept;

// True while a handler runs, including the input it lets run inside it (ProcessMessages).
bool HandlerRunning() noexcept;
