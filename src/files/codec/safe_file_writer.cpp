/*
 * Replaces a file by writing the bytes to an exclusively created temporary file in the same
 * folder, giving it the old permission bits, syncing it and renaming it over the target.
 * CheckTarget runs before anything is created, and every failure after the temporary exists
 * unlinks it before throwing.
 */
#include "files/codec/safe_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "raster/exceptions.h"

namespace {

std::string FolderOf(const std::string& fileName) {
    const std::size_t slash = fileName.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : fileName.substr(0, slash);
}

// A hidden name beside the target that no other file has, created exclusively.
int CreateTemporary(const std::string& fileName, std::string& tempName) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    const std::string base = FolderOf(fileName) + "/.quillmere-";
    // Up to 100 names are tried, and only EEXIST moves on to the next; any other open error
    // returns -1 at once with errno set, and 100 collisions leave errno at EEXIST.
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName = base + std::to_string(random() % 1000000000000ull) + ".tmp";
        const int fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The checks that tell "cannot create" apart before anything is written.
void CheckTarget(const std::string& fileName, struct stat& existing, bool& exists) {
    exists = ::stat(fileName.c_str(), &existing) == 0;
    if (!exists) return;
    if (S_ISDIR(existing.st_mode)) throw EFCreateError(fileName, std::strerror(EISDIR));
    // A read-only file is not replaced, though its folder would allow the rename.
    if (::access(fileName.c_str(), W_OK) != 0) throw EFCreateError(fileName, std::strerror(errno));
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes, const FileWriteCalls& calls) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = calls.Write(fd, bytes.data() + done, bytes.size() - done);
        // An interrupted write is retried, a short write continues from where it stopped, and a
        // count of zero counts as failure so the loop cannot spin.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

FileWriteCalls SystemFileWriteCalls() {
    return {::write, ::fsync};
}

void WriteFileReplacing(const std::string& fileName, std::span<const std::uint8_t> bytes,
                        const FileWriteCalls& calls) {
    struct stat existing {};
    bool exists = false;
    CheckTarget(fileName, existing, exists);
    std::string tempName;
    const int fd = CreateTemporary(fileName, tempName);
    if (fd < 0) throw EFCreateError(fileName, std::strerror(errno));

    // The order is permissions, then data, then sync, each only if the one before succeeded; only
    // the 0777 bits are copied, so set-id and sticky bits are not carried over.
    const bool written = (!exists || ::fchmod(fd, existing.st_mode & 0777) == 0) &&
                         WriteAll(fd, bytes, calls) && calls.Sync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(tempName.c_str());
        throw EWriteError();
    }
    if (::rename(tempName.c_str(), fileName.c_str()) != 0) {
        // errno is saved first, since unlink may overwrite it.
        const int error = errno;
        ::unlink(tempName.c_str());
        throw EFCreateError(fileName, std::strerror(error));
    }
}
