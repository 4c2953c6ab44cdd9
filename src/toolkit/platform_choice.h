#pragma once
// Which window system the program starts on, and whether it has one at all.

// Where the session asks Qt for Wayland alone (QT_QPA_PLATFORM), adds X as the choice after it,
// as Qt's own choice has it: without a compositor to reach, or without Qt's Wayland plugin, the
// program then starts on X (XWayland, for one) instead of ending. Runs before the application
// object is made.
void AddX11Fallback();

// Whether the window has a display to open on, known before Qt starts: without one, Qt's window
// system plugins end the program with an abort (and a core dump) instead of a message. True
// where QT_QPA_PLATFORM asks for a platform that needs no display (offscreen, say), or where a
// platform it would try finds its display: DISPLAY for X, WAYLAND_DISPLAY for Wayland.
bool HasDisplay();
