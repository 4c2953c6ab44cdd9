#pragma once
// Files placed where users keep them, and a child process to act as another user or as one of
// several writers at once.

#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "codec/bitmap_fixture.h"

constexpr uid_t Nobody = 65534;

struct stat StatusOf(const std::string& name);

// Runs action in a child process (as the unprivileged user nobody where asNobody and the process
// is root) and returns what it returns (a failure's message, say); "crashed" when the child does
// not end normally.
std::string InChild(const std::function<std::string()>& action, bool asNobody = false);

// As InChild, as nobody; the action itself where the process is not root.
std::string AsNobody(const std::function<std::string()>& action);

// A folder of its own that the user nobody may enter.
struct SharedFolder : TempFolder {
    SharedFolder();
};

// How an existing file is replaced: by a new file beside it, or in place.
enum class Way { NewFile, OtherName, ReadOnlyFolder };
extern const std::pair<const char*, Way> Ways[3];

// A file item.bmp holding content, placed so that it is replaced the given way: with a second
// name copy.bmp, or in a folder that takes no new files.
struct Placed {
    TempFolder folder;
    std::string name;
    std::optional<ReadOnlyFolder> readOnly;
    Placed(Way way, const std::vector<std::uint8_t>& content);
    // False where a read-only folder cannot be made here.
    bool Ready() const { return !readOnly || readOnly->Made(); }
};

// The files under the trash's files/ folder with their content, and whether each has its
// description and each description its file.
using Contents = std::vector<std::vector<std::uint8_t>>;
struct TrashContent {
    Contents files;
    bool matched = true;
};
TrashContent ContentOf(const PrivateDataHome& dataHome);
