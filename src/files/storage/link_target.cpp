#include "files/storage/link_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "raster/exceptions.h"

namespace {

// As many links as the system itself follows before it gives up.
constexpr int MaxLinks = 40;

std::string FolderPart(const std::string& name) {
    const std::size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

}  // namespace

std::string FollowLinks(const std::string& fileName) {
    std::string name = fileName;
    for (int followed = 0; followed <= MaxLinks; ++followed) {
        struct stat status {};
        if (::lstat(name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return name;
        std::vector<char> target(static_cast<std::size_t>(status.st_size) + 2);
        const ssize_t length = ::readlink(name.c_str(), target.data(), target.size());
        // An unreadable link is left for the write to report; one that grew meanwhile is read
        // again.
        if (length < 0) return name;
        if (static_cast<std::size_t>(length) >= target.size()) continue;
        const std::string read(target.data(), static_cast<std::size_t>(length));
        name = read.starts_with('/') ? read : FolderPart(name) + read;
    }
    throw EFCreateError(fileName, std::strerror(ELOOP));
}
