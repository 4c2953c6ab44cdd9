#include "files/storage/new_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

namespace {

constexpr char HiddenPrefix[] = ".quillmere-";
constexpr char HiddenSuffix[] = ".tmp";

std::string RandomHiddenName() {
    static std::mt19937_64 random(std::random_device{}());
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(random()));
    return std::string(HiddenPrefix) + digits + HiddenSuffix;
}

bool IsHiddenName(const std::string& name) {
    return name.size() > sizeof HiddenPrefix + sizeof HiddenSuffix - 2 &&
           name.starts_with(HiddenPrefix) && name.ends_with(HiddenSuffix);
}

// The path through which an unnamed file open as fd can be linked into a folder.
std::string ProcPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether name in the folder still leads to the file open as fd.
bool StillNamed(int folderFd, const std::string& name, int fd) {
    struct stat named {
    }, open{};
    return ::fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstat(fd, &open) == 0 && SameFile(named, open);
}

}  // namespace

int NewFile::Create(int folderFd, mode_t mode) {
    Discard();
    folderFd_ = folderFd;
    fd_ = ::openat(folderFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_EX);
        return 0;
    }
    // Only where the file system has no unnamed files: a hidden name instead.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = RandomHiddenName();
        fd_ = ::openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                       mode);
        if (fd_ < 0 && errno == EEXIST) continue;
        if (fd_ < 0) return errno;
        // A sweep of leftovers may have taken it between its creation and the lock.
        ::flock(fd_, LOCK_EX);
        if (StillNamed(folderFd, name, fd_)) {
            hiddenName_ = name;
            return 0;
        }
        ::close(fd_);
        fd_ = -1;
    }
    return EEXIST;
}

int NewFile::HiddenName(int toFolderFd) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = RandomHiddenName();
        if (::linkat(AT_FDCWD, ProcPath(fd_).c_str(), toFolderFd, name.c_str(),
                     AT_SYMLINK_FOLLOW) == 0) {
            hiddenName_ = name;
            folderFd_ = toFolderFd;
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

int NewFile::Name(int toFolderFd, const std::string& name) {
    if (hiddenName_.empty()) {
        if (::linkat(AT_FDCWD, ProcPath(fd_).c_str(), toFolderFd, name.c_str(),
                     AT_SYMLINK_FOLLOW) != 0) {
            return errno;
        }
    } else if (::renameat2(folderFd_, hiddenName_.c_str(), toFolderFd, name.c_str(),
                           RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL) return errno;
        // A file system that cannot refuse to replace: checked just before instead.
        struct stat existing {};
        if (::fstatat(toFolderFd, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
        if (::renameat(folderFd_, hiddenName_.c_str(), toFolderFd, name.c_str()) != 0) return errno;
    }
    hiddenName_.clear();
    ::close(fd_);
    fd_ = -1;
    return 0;
}

int NewFile::Replace(int toFolderFd, const std::string& name) {
    // A file is replaced in one step only by a rename, which needs a name to rename from.
    if (hiddenName_.empty()) {
        if (const int error = HiddenName(toFolderFd)) return error;
    }
    if (::renameat(folderFd_, hiddenName_.c_str(), toFolderFd, name.c_str()) != 0) return errno;
    hiddenName_.clear();
    ::close(fd_);
    fd_ = -1;
    return 0;
}

void NewFile::Discard() {
    if (fd_ < 0) return;
    if (!hiddenName_.empty()) ::unlinkat(folderFd_, hiddenName_.c_str(), 0);
    hiddenName_.clear();
    ::close(fd_);
    fd_ = -1;
}

void RemoveLeftovers(int folderFd) {
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return;
    DIR* folder = ::fdopendir(listFd);
    if (folder == nullptr) {
        ::close(listFd);
        return;
    }
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (!IsHiddenName(name)) continue;
        const int fd =
            ::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat status {};
        // Held: a live process is writing it. The lock, once had, keeps any other sweep off it.
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(folderFd, name, fd)) {
            ::unlinkat(folderFd, name.c_str(), 0);
        }
        ::close(fd);
    }
    ::closedir(folder);
}
