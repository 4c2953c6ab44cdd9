#pragma once
// The text a failure is shown with, by the window's error box and on the command line alike.

#include <exception>
#include <optional>
#include <string>

// Nothing for EAbort; otherwise the innermost non-empty message, with "." appended when its
// last character's code is above that of ".".
std::optional<std::string> ExceptionDisplayText(std::exception_ptr error);
