/*
 * Turns a size beyond TBitmap32's limit into EOutOfResources, the error shown for pictures too
 * large.
 */
#include "files/codec/picture_size.h"

#include "raster/bitmap32.h"
#include "raster/exceptions.h"

void CheckPictureSize(std::int64_t width, std::int64_t height) {
    if (!TBitmap32::FitsLimit(width, height)) {
        throw EOutOfResources();
    }
}
