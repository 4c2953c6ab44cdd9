#pragma once
// Rewriting a file in place, for the files a new file cannot replace: those with other names
// (hard links) and those in a folder the user cannot write.

#include <cstdint>
#include <span>

#include "files/storage/write_calls.h"

enum class InPlaceResult {
    Done,       // the file holds the new content, synced
    Untouched,  // nothing was written: the file is as it was
    PutBack,    // writing failed part way; the old content was written back as far as it could be
};

// Makes the open file (read and write), whose whole content is now old, hold bytes. The new
// content must be at least as long as the old, so that one write sets the content and the
// length together: a kill at any moment leaves the old content or the new one, never a mix of
// the two, nor the old one padded or cut. The room is taken before anything is overwritten.
InPlaceResult RewriteInPlace(int fd, std::span<const std::uint8_t> old,
                             std::span<const std::uint8_t> bytes, const FileWriteCalls& calls);
