#pragma once
// The one message for a bitmap whose header or data cannot be decoded.

#include "raster/exceptions.h"

[[noreturn]] inline void ThrowInvalidBitmap() {
    throw EInvalidGraphic("Bitmap image is not valid");
}
