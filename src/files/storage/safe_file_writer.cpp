#include "files/storage/safe_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "files/storage/in_place_rewrite.h"
#include "files/storage/link_target.h"
#include "files/storage/trash.h"
#include "raster/exceptions.h"

namespace {

// The first bytes of the old content shown to KeepOldInTrash: a bitmap's headers.
constexpr std::size_t HeadBytes = 54;

std::string FolderOf(const std::string& fileName) {
    const std::size_t slash = fileName.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : fileName.substr(0, slash);
}

// A hidden name beside the target that no other file has, created exclusively.
int CreateTemporary(const std::string& target, std::string& tempName) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    const std::string base = FolderOf(target) + "/.quillmere-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName = base + std::to_string(random() % 1000000000000ull) + ".tmp";
        const int fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The file that target names now, open for reading and writing.
class ExistingFile {
  public:
    // Nothing there is no failure; anything that cannot be replaced is (EFCreateError).
    ExistingFile(const std::string& fileName, const std::string& target) {
        if (::stat(target.c_str(), &status_) != 0) {
            if (errno == ENOENT) return;
            throw EFCreateError(fileName, std::strerror(errno));
        }
        if (S_ISDIR(status_.st_mode)) throw EFCreateError(fileName, std::strerror(EISDIR));
        // Devices and pipes are no pictures, and replacing one could do harm.
        if (!S_ISREG(status_.st_mode)) throw EFCreateError(fileName, std::strerror(EINVAL));
        fd_ = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
        if (fd_ < 0) throw EFCreateError(fileName, std::strerror(errno));
    }
    ~ExistingFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    ExistingFile(const ExistingFile&) = delete;
    ExistingFile& operator=(const ExistingFile&) = delete;

    bool Exists() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    const struct stat& Status() const { return status_; }
    std::uint64_t Size() const { return static_cast<std::uint64_t>(status_.st_size); }
    bool HasOtherNames() const { return status_.st_nlink > 1; }

    // The old content to the trash where keepOld asks for it; an empty entry otherwise.
    TrashEntry KeepInTrash(const std::string& target, const KeepOldInTrash& keepOld,
                           bool mayLink) const {
        if (!Exists() || !keepOld) return {};
        std::uint8_t head[HeadBytes];
        const ssize_t n = ::pread(fd_, head, sizeof head, 0);
        if (n < 0 || !keepOld({head, static_cast<std::size_t>(n)}, Size())) return {};
        return TrashEntry::Keep(target, fd_, mayLink);
    }

  private:
    int fd_ = -1;
    struct stat status_ {};
};

// The new file takes the old one's owner, group and permission bits; false where the process
// may not give it that owner or group.
bool TakeOwnerAndMode(int fd, const struct stat& old) {
    struct stat made {};
    if (::fstat(fd, &made) != 0) return false;
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        return false;
    }
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The new content in a temporary file beside the target, synced, then renamed over it.
void ReplaceByRename(const std::string& fileName, const std::string& target, int fd,
                     const std::string& tempName, std::span<const std::uint8_t> bytes,
                     const ExistingFile& existing, const KeepOldInTrash& keepOld,
                     const FileWriteCalls& calls) {
    const bool written = WriteAll(fd, bytes, calls) && calls.Sync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(tempName.c_str());
        throw EWriteError();
    }
    // Only this name leads to the old content, which the rename leaves untouched: the trash
    // may share it.
    TrashEntry trash = existing.KeepInTrash(target, keepOld, true);
    if (::rename(tempName.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(tempName.c_str());
        trash.Withdraw();
        throw EFCreateError(fileName, std::strerror(error));
    }
    SyncFolder(FolderOf(target));
}

}  // namespace

void WriteFileReplacing(const std::string& fileName, std::span<const std::uint8_t> bytes,
                        const KeepOldInTrash& keepOld, const FileWriteCalls& calls) {
    const std::string target = FollowLinks(fileName);
    const ExistingFile existing(fileName, target);
    if (!existing.HasOtherNames()) {
        std::string tempName;
        const int fd = CreateTemporary(target, tempName);
        if (fd < 0 && !existing.Exists()) throw EFCreateError(fileName, std::strerror(errno));
        if (fd >= 0) {
            if (!existing.Exists() || TakeOwnerAndMode(fd, existing.Status())) {
                ReplaceByRename(fileName, target, fd, tempName, bytes, existing, keepOld, calls);
                return;
            }
            ::close(fd);
            ::unlink(tempName.c_str());
        }
    }
    // The old content is rewritten where it is, so the trash needs a copy of its own.
    TrashEntry trash = existing.KeepInTrash(target, keepOld, false);
    if (!RewriteInPlace(existing.Fd(), existing.Size(), bytes, calls)) {
        trash.Withdraw();
        throw EWriteError();
    }
}
