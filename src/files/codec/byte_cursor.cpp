#include "files/codec/byte_cursor.h"

// Reads the next buffer from where the last one ended; false once the source is exhausted.
bool ByteCursor::Refill() {
    filled_ = source_.ReadAt(offset_, buffer_.data(), buffer_.size());
    offset_ += filled_;
    at_ = 0;
    return filled_ != 0;
}
