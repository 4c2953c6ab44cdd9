/*
 * Carries a file's owner, group, extended attributes and mode bits onto its replacement.
 * TakeAttributes sets the owner and group, copies each extended attribute by name, and then sets
 * the mode last.
 */
#include "files/storage/file_attributes.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr char AccessControlList[] = "system.posix_acl_access";

// The names of the file's extended attributes, each ended by a NUL; empty where it has none.
std::vector<char> AttributeNames(int fd) {
    // The size is asked for first and the list fetched after it; ERANGE means the list grew in
    // between, so up to four tries are made, and any other error gives an empty list.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size <= 0) return {};
        std::vector<char> names(static_cast<std::size_t>(size));
        const ssize_t got = ::flistxattr(fd, names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            return names;
        }
        if (errno != ERANGE) return {};
    }
    return {};
}

void CopyAttribute(int from, int to, const char* name) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::fgetxattr(from, name, nullptr, 0);
        if (size < 0) return;
        std::vector<char> value(static_cast<std::size_t>(size));
        const ssize_t got = ::fgetxattr(from, name, value.data(), value.size());
        if (got >= 0) {
            ::fsetxattr(to, name, value.data(), static_cast<std::size_t>(got), 0);
            return;
        }
        if (errno != ERANGE) return;
    }
}

}  // namespace

void CopyExtendedAttributes(int from, int to) {
    const std::vector<char> names = AttributeNames(from);
    bool hasAccessControlList = false;
    // Names are NUL-ended strings laid end to end, and each step skips one name and its NUL.
    for (std::size_t at = 0; at < names.size(); at += std::strlen(&names[at]) + 1) {
        const char* name = &names[at];
        hasAccessControlList = hasAccessControlList || std::string_view(name) == AccessControlList;
        CopyAttribute(from, to, name);
    }
    // This is checked after copying, so only a list the old file lacked is removed, never a copied
    // one.
    if (!hasAccessControlList && ::fgetxattr(to, AccessControlList, nullptr, 0) >= 0) {
        ::fremovexattr(to, AccessControlList);
    }
}

int TakeAttributes(int from, const struct stat& old, int to) {
    struct stat made {};
    if (::fstat(to, &made) != 0) return errno;
    // Skipped when both already match.
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
        ::fchown(to, old.st_uid, old.st_gid) != 0) {
        return errno;
    }
    CopyExtendedAttributes(from, to);
    // Last: a change of owner clears the set-id bits, and the bits set the list's mask.
    return ::fchmod(to, old.st_mode & 07777) == 0 ? 0 : errno;
}
