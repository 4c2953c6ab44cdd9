#include "files/storage/replaced_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace {

// Another writer holds a file for the few milliseconds an export takes; one stopped by the user
// could hold it for ever, so the wait ends.
constexpr auto LockWait = std::chrono::seconds(10);
constexpr auto LockRetry = std::chrono::milliseconds(2);

bool Unchanged(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

}  // namespace

ReplacedFile::~ReplacedFile() {
    if (fd_ >= 0) ::close(fd_);
}

int ReplacedFile::Open(int folderFd, const std::string& name) {
    struct stat named {};
    if (::fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? 0 : errno;
    }
    if (S_ISDIR(named.st_mode)) return EISDIR;
    // Devices and pipes are no pictures, and opening one could do harm.
    if (!S_ISREG(named.st_mode)) return EINVAL;
    fd_ = ::openat(folderFd, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return errno == ENOENT || errno == ELOOP ? EAGAIN : errno;
    if (::fstat(fd_, &status_) != 0) return errno;
    return S_ISREG(status_.st_mode) ? 0 : EINVAL;
}

int ReplacedFile::Lock() {
    const auto end = std::chrono::steady_clock::now() + LockWait;
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // A file system without locks: nothing to wait for.
        if (errno != EWOULDBLOCK) return 0;
        if (std::chrono::steady_clock::now() > end) return EWOULDBLOCK;
        std::this_thread::sleep_for(LockRetry);
    }
    // Another writer may have replaced or changed it while this one waited.
    return ::fstat(fd_, &status_) == 0 ? 0 : errno;
}

bool ReplacedFile::StillNamed(int folderFd, const std::string& name) const {
    struct stat named {
    }, open{};
    return ::fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstat(fd_, &open) == 0 && Unchanged(named, status_) && Unchanged(open, status_);
}

int ReplacedFile::ReadWhole(std::vector<std::uint8_t>& into) const {
    into.resize(Size());
    std::size_t done = 0;
    while (done < into.size()) {
        const ssize_t n =
            ::pread(fd_, into.data() + done, into.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EAGAIN;
        done += static_cast<std::size_t>(n);
    }
    struct stat after {};
    if (::fstat(fd_, &after) != 0) return errno;
    return Unchanged(after, status_) ? 0 : EAGAIN;
}
