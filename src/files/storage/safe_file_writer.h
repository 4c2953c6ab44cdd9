#pragma once
// Replacing a file's content so that its name leads to the old content or to the new one at
// every instant, wherever the file lies: behind symbolic links, under several names, in a
// folder the user cannot write.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "files/storage/write_calls.h"

// Which replaced files go to the desktop's trash first. Files of exactly disposableSize bytes
// are shown whole to isDisposable, and those it accepts go without a copy; with keepReplaced,
// every other file is kept.
struct TrashRule {
    bool keepReplaced = false;
    std::uint64_t disposableSize = 0;
    std::function<bool(std::span<const std::uint8_t> content)> isDisposable;

    static TrashRule KeepNone() { return {}; }
    static TrashRule KeepAll() { return {true, 0, {}}; }
};

// Writes bytes as the content of fileName, or of the file a symbolic link there leads to (the
// link stays). A file with one name in a folder that takes new files is replaced by a new file,
// written and synced before it takes the name, with the old one's owner, group, permission bits
// and extended attributes (access control list included). One that has other names, lies in a
// folder that cannot be written, or whose owner the process cannot give a new file is
// rewritten in place, so that every name sees the new content; that is done only where it takes
// one write (the old file no longer than the new content), else it is refused. A new file gets
// 0666 less the umask. Writers of this program take their turns at the same file.
//
// Where the rule keeps the old content, it is in the trash, complete and synced, before the
// file changes, and it stays there once the file has changed; where it cannot be kept there
// (no trash, no room, an error), the file is not replaced.
//
// On failure fileName holds what it held before, nothing is left behind, and this throws
// EFCreateError (the file cannot be created or replaced, or its old content not kept: the
// system's reason) or EWriteError (the data could not all be written and synced, as on a full
// disk).
void WriteFileReplacing(const std::string& fileName, std::span<const std::uint8_t> bytes,
                        const TrashRule& rule = TrashRule::KeepNone(),
                        const FileWriteCalls& calls = SystemFileWriteCalls());
