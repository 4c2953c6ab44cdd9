#pragma once
// The font every control of the window uses, and the default of anything Qt draws for it.

#include <QFont>

// Tahoma where installed (registered from its file on first use), else the system's sans;
// 11 pixels, as 8 points at 96 dpi. Needs a QGuiApplication.
QFont WindowFont();

// The window font as labels draw it: narrowed to the text widths the layout places them by.
QFont LabelFont(const QFont& windowFont);
