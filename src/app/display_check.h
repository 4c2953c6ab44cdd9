#pragma once
// Whether the window has a display to open on, known before Qt starts: without one, Qt's window
// system plugins end the program with an abort (and a core dump) instead of a message.

// True where Qt is asked for a platform that needs no display (QT_QPA_PLATFORM=offscreen, say),
// or where the platforms it would try find theirs: DISPLAY for X, WAYLAND_DISPLAY for Wayland.
bool HasDisplay();
