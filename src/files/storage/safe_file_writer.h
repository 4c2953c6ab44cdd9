#pragma once
// Replacing a file's content so that it is either wholly new or as it was, wherever the file
// lies: behind symbolic links, under several names, in a folder the user cannot write.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "files/storage/write_calls.h"

// Whether the content about to be replaced goes to the trash first, given its first bytes (up to
// 54) and its length.
using KeepOldInTrash = std::function<bool(std::span<const std::uint8_t> head, std::uint64_t size)>;

// Writes bytes as the content of fileName, or of the file a symbolic link there leads to (the
// link stays). A file with one name in a folder that takes new files is replaced by a new file,
// written and synced beside it, that keeps its permission bits, owner and group; one that has
// other names, lies in a folder that cannot be written, or whose owner the process cannot give
// a new file is rewritten in place, so that every name sees the new content. A new file gets
// 0666 less the umask. Where keepOld says so, the old content goes to the desktop's trash first;
// where no trash takes it, the write goes on all the same.
// On failure fileName holds what it held before, nothing is left behind, and this throws
// EFCreateError (the file cannot be created or replaced: a missing folder, a folder or another
// kind of file by that name, no permission, a read-only file, a loop of links) or EWriteError
// (the data could not all be written and synced, as on a full disk).
void WriteFileReplacing(const std::string& fileName, std::span<const std::uint8_t> bytes,
                        const KeepOldInTrash& keepOld = {},
                        const FileWriteCalls& calls = SystemFileWriteCalls());
