#pragma once
// Colour keys: pixels of given red, green and blue become fully transparent.

#include "raster/bitmap32.h"

// Every pixel whose red, green and blue equal color's gets alpha 0; notifies nothing.
void MakeColorTransparent(TBitmap32& bitmap, TColor32 color);

// The near-black (each channel 0-7) and near-white (each 248-255) keys in one pass: the same
// pixels as keying each of the 1,024 colours in turn. Notifies nothing.
void ApplyNearBlackAndWhiteKeys(TBitmap32& bitmap);
