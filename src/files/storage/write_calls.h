#pragma once
// The system calls through which a file's new content is written and made durable; tests put
// failing ones in their place.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

struct FileWriteCalls {
    std::function<ssize_t(int fd, const void* data, std::size_t size)> Write;
    std::function<int(int fd)> Sync;
};
FileWriteCalls SystemFileWriteCalls();

// Writes every byte from the file's current position; returns how many were written, which is
// all of them unless a write failed or stopped.
std::size_t WriteAll(int fd, std::span<const std::uint8_t> bytes, const FileWriteCalls& calls);
