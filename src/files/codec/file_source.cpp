#include "files/codec/file_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "raster/exceptions.h"

// Opens a file read-only and refuses anything that is not a regular file. It records the size and
// identity at open, then reads by position with pread, so no shared file offset moves.
FileSource::FileSource(const std::string& fileName) {
    // Non-blocking, so that naming a FIFO cannot hang the open.
    fd_ = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) throw EFOpenError(fileName, std::strerror(errno));
    struct stat status {};
    int error = 0;
    // The descriptor is closed by hand before throwing, since a destructor never runs for a
    // constructor that throws.
    if (::fstat(fd_, &status) != 0) {
        error = errno;
    } else if (S_ISDIR(status.st_mode)) {
        error = EISDIR;
    } else if (!S_ISREG(status.st_mode)) {
        error = EINVAL;
    }
    if (error != 0) {
        ::close(fd_);
        throw EFOpenError(fileName, std::strerror(error));
    }
    // The size is fixed at open: ReadAt never reads past it even if the file grows later.
    size_ = static_cast<std::uint64_t>(status.st_size);
    opened_ = IdentityOf(status);
}

FileIdentity FileSource::CurrentIdentity() const {
    struct stat status {};
    if (::fstat(fd_, &status) != 0) return {};
    return IdentityOf(status);
}

FileSource::~FileSource() {
    ::close(fd_);
}

std::size_t FileSource::ReadAt(std::uint64_t offset, void* into, std::size_t count) {
    if (offset >= size_) return 0;
    auto* bytes = static_cast<unsigned char*>(into);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n =
            ::pread(fd_, bytes + done, count - done, static_cast<off_t>(offset + done));
        // A signal that interrupts pread retries the same remaining piece.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw EReadError();
        // The file ended early, having shrunk since open, so the shorter count is returned.
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}
