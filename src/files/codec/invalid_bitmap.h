#pragma once
// The one message for a bitmap whose header or data cannot be decoded.

#include <cstddef>
#include <cstdint>

#include "files/codec/byte_source.h"
#include "raster/exceptions.h"

[[noreturn]] inline void ThrowInvalidBitmap() {
    throw EInvalidGraphic("Bitmap image is not valid");
}

// Bytes that the headers say are there: a file cut short before their end is not valid.
inline void ReadDeclared(ByteSource& source, std::uint64_t offset, void* into, std::size_t count) {
    if (source.ReadAt(offset, into, count) != count) ThrowInvalidBitmap();
}
