#pragma once
// Where the main window appears: centred on the primary screen's work area, frame included.

class QWidget;

// Centres the window, still hidden, as well as its frame is known then. An X window manager
// tells the frame only once the window is shown, some time later: the window is centred again
// each time the frame it announces has another size, until the user first acts in the window.
void CentreWhenShown(QWidget& window);
