/*
 * ReadExactly turns any short read into EReadError; MemorySource clamps each read to the span's
 * end.
 */
#include "files/codec/byte_source.h"

#include <algorithm>

#include "raster/exceptions.h"

void ByteSource::ReadExactly(std::uint64_t offset, void* into, std::size_t count) {
    if (ReadAt(offset, into, count) != count) throw EReadError();
}

std::size_t MemorySource::ReadAt(std::uint64_t offset, void* into, std::size_t count) {
    // An offset at or past the end reads nothing, which also keeps the subtraction below from
    // wrapping.
    if (offset >= bytes_.size()) return 0;
    const std::size_t n = std::min<std::uint64_t>(count, bytes_.size() - offset);
    if (n != 0) std::memcpy(into, bytes_.data() + offset, n);
    return n;
}
