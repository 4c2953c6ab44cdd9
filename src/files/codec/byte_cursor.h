#pragma once
// Byte-by-byte reading of a source from a position, through a small buffer.

#include <array>
#include <cstdint>

#include "files/codec/byte_source.h"

class ByteCursor {
  public:
    ByteCursor(ByteSource& source, std::uint64_t offset) : source_(source), offset_(offset) {}

    // The next byte, or false where the source ends.
    bool Next(std::uint8_t& byte) {
        if (at_ == filled_ && !Refill()) return false;
        byte = buffer_[at_++];
        return true;
    }

  private:
    bool Refill();

    ByteSource& source_;
    std::uint64_t offset_;
    std::array<std::uint8_t, 64 << 10> buffer_;
    std::size_t at_ = 0;
    std::size_t filled_ = 0;
};
