#include "files/codec/picture_size.h"

#include "raster/bitmap32.h"
#include "raster/exceptions.h"

void CheckPictureSize(std::int64_t width, std::int64_t height) {
    if (width > TBitmap32::MaxSide || height > TBitmap32::MaxSide ||
        static_cast<std::uint64_t>(width * height) > TBitmap32::MaxPixels) {
        throw EOutOfResources();
    }
}
