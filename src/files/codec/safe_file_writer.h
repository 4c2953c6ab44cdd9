#pragma once
// Replacing a file's content so that it is either wholly new or untouched.

#include <sys/types.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

// The calls that can fail part way; tests put failing ones in their place.
struct FileWriteCalls {
    std::function<ssize_t(int fd, const void* data, std::size_t size)> Write;
    std::function<int(int fd)> Sync;
};
FileWriteCalls SystemFileWriteCalls();

// Writes bytes to a new file beside fileName, syncs it and renames it over fileName. An existing
// file keeps its permission bits; a new one gets 0666 less the umask. On failure nothing is left
// behind and fileName is as it was: EFCreateError (the file cannot be created or replaced:
// missing folder, a folder by that name, no permission, a read-only file) or EWriteError (the
// data could not all be written and synced).
void WriteFileReplacing(const std::string& fileName, std::span<const std::uint8_t> bytes,
                        const FileWriteCalls& calls = SystemFileWriteCalls());
