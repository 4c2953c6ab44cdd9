#pragma once
// Which window system the program starts on.

// Where the session asks Qt for Wayland alone (QT_QPA_PLATFORM), adds X as the choice after it,
// as Qt's own choice has it: without a compositor to reach, or without Qt's Wayland plugin, the
// program then starts on X (XWayland, for one) instead of ending. Runs before the application
// object is made.
void AddX11Fallback();
