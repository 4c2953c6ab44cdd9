#pragma once
// The item named on the command line, loaded as the window's first work.

#include <string>

class TForm1;

// Loads fileName once the message loop runs: the window is shown first, and a failure's box
// stands over it, as after the Load dialog.
void LoadItemWhenShown(TForm1& form, const std::string& fileName);
