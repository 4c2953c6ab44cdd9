#pragma once
// The stop-icon message box the exception display shows by default.

#include <string>

// Modal to the whole application; the keyboard focus returns where it was afterwards.
void ShowErrorBox(const std::string& caption, const std::string& text);
