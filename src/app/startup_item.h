#pragma once
// The item named on the command line, loaded as the window's first work.

#include <string>

class TForm1;

// Loads fileName once the message loop runs: the window is shown first, and a failure's box
// stands over it, as after the Load dialog. A name that is no file loads nothing, silently in
// the window as after the dialog, with one line on standard error that says why.
void LoadItemWhenShown(TForm1& form, const std::string& fileName);
