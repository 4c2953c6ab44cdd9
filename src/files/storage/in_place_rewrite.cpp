#include "files/storage/in_place_rewrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace {

bool ReadAllAt(int fd, std::uint8_t* into, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd, into + done, count - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Puts the old bytes and length back after a failure part way; the system's own calls, since
// the ones given may be the ones that failed.
void Restore(int fd, std::span<const std::uint8_t> kept, std::uint64_t oldSize) {
    const FileWriteCalls system = SystemFileWriteCalls();
    if (::lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, kept, system)) {
        ::ftruncate(fd, static_cast<off_t>(oldSize));
    }
    ::fsync(fd);
}

}  // namespace

bool RewriteInPlace(int fd, std::uint64_t oldSize, std::span<const std::uint8_t> bytes,
                    const FileWriteCalls& calls) {
    std::vector<std::uint8_t> kept(std::min<std::uint64_t>(oldSize, bytes.size()));
    if (!ReadAllAt(fd, kept.data(), kept.size())) return false;
    // A full disk shows here, before anything is overwritten.
    if (bytes.size() > oldSize) {
        const int error = ::posix_fallocate(fd, static_cast<off_t>(oldSize),
                                            static_cast<off_t>(bytes.size() - oldSize));
        if (error != 0) {
            ::ftruncate(fd, static_cast<off_t>(oldSize));
            return false;
        }
    }
    if (::lseek(fd, 0, SEEK_SET) != 0 || !WriteAll(fd, bytes, calls) || calls.Sync(fd) != 0 ||
        ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
        Restore(fd, kept, oldSize);
        return false;
    }
    // The new content is whole by now; a failing sync after the old end went cannot bring that
    // end back, so it is reported with the file complete.
    return ::fsync(fd) == 0;
}
