#pragma once
// Rewriting a file in place, for the files a new file cannot replace: those with other names
// (hard links) and those in a folder the user cannot write.

#include <cstdint>
#include <span>

#include "files/storage/write_calls.h"

// Makes the open file (read and write) hold bytes, which it does afterwards either wholly or,
// when this returns false, not at all: the room is taken first, the bytes that are overwritten
// are kept in memory and written back after a failure, and the old end goes only once the new
// content is complete and synced. oldSize is the file's length now.
bool RewriteInPlace(int fd, std::uint64_t oldSize, std::span<const std::uint8_t> bytes,
                    const FileWriteCalls& calls);
