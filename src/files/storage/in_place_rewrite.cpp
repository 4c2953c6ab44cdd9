#include "files/storage/in_place_rewrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Puts the old bytes and length back after a failure part way; the system's own calls, since
// the ones given may be the ones that failed.
void PutBack(int fd, std::span<const std::uint8_t> old) {
    if (::lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, old, SystemFileWriteCalls()) == old.size()) {
        ::ftruncate(fd, static_cast<off_t>(old.size()));
    }
    ::fsync(fd);
}

}  // namespace

InPlaceResult RewriteInPlace(int fd, std::span<const std::uint8_t> old,
                             std::span<const std::uint8_t> bytes, const FileWriteCalls& calls) {
    // Room for the whole new content first, past the end without moving it, so that a full disk
    // shows here and not half way through the write. A file system that cannot reserve room
    // still writes, and a write that stops is undone.
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS) {
        return InPlaceResult::Untouched;
    }
    if (::lseek(fd, 0, SEEK_SET) != 0) return InPlaceResult::Untouched;
    const std::size_t written = WriteAll(fd, bytes, calls);
    if (written == bytes.size() && calls.Sync(fd) == 0) return InPlaceResult::Done;
    if (written == 0) return InPlaceResult::Untouched;
    PutBack(fd, old);
    return InPlaceResult::PutBack;
}
