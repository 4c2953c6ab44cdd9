#include "files/storage/trash.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <random>
#include <utility>

#include "files/storage/file_attributes.h"
#include "files/storage/folder.h"
#include "files/storage/new_file.h"
#include "files/storage/write_calls.h"

namespace {

// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share; empty without a home.
std::string DataHome() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/') return dataHome;
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        const passwd* user = ::getpwuid(::geteuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    return home != nullptr && home[0] == '/' ? std::string(home) + "/.local/share" : std::string();
}

// Creates the folder and each missing one above it, private to the user as the trash must be,
// and makes each new one durable in its parent. 0, or the system's error code.
int MakeFolders(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT) return errno;
    if (const int error = MakeFolders(FolderOf(path))) return error;
    if (::mkdir(path.c_str(), 0700) != 0) return errno == EEXIST ? 0 : errno;
    return OpenFolder(FolderOf(path)).Sync();
}

std::string Absolute(const std::string& path) {
    if (path.starts_with('/')) return path;
    char* here = ::getcwd(nullptr, 0);
    if (here == nullptr) return path;
    const std::string absolute = std::string(here) + "/" + path;
    std::free(here);
    return absolute;
}

// The path as the info file writes it: every byte but the unreserved ones and '/' escaped.
std::string Escaped(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~' ||
                           c == '/';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += {'%', hex[c >> 4], hex[c & 0xF]};
        }
    }
    return out;
}

std::string DescriptionOf(const std::string& path) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    return "[Trash Info]\nPath=" + Escaped(Absolute(path)) + "\nDeletionDate=" + date + "\n";
}

int WriteWhole(int fd, std::span<const std::uint8_t> bytes) {
    errno = EIO;
    return WriteAll(fd, bytes, SystemFileWriteCalls()) == bytes.size() ? 0 : errno;
}

// Everything the open file from reads, written to the open file to.
int CopyContent(int from, int to) {
    std::uint8_t chunk[64 << 10];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(from, chunk, sizeof chunk, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        if (const int error = WriteWhole(to, {chunk, static_cast<std::size_t>(n)})) return error;
        at += n;
    }
}

// The copy, complete and synced, with the file's permission bits and extended attributes.
int WriteCopy(int fd, std::optional<std::span<const std::uint8_t>> content, int copy) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) return errno;
    if (const int error = content ? WriteWhole(copy, *content) : CopyContent(fd, copy)) {
        return error;
    }
    CopyExtendedAttributes(fd, copy);
    if (::fchmod(copy, status.st_mode & 0777) != 0) return errno;
    return ::fsync(copy) == 0 ? 0 : errno;
}

int WriteDescription(const std::string& path, int description) {
    const std::string text = DescriptionOf(path);
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size());
    if (const int error = WriteWhole(description, bytes)) return error;
    return ::fsync(description) == 0 ? 0 : errno;
}

// The name an entry is tried under: the file's own, then numbered, then (after a few more)
// with a random number, so that a trash full of one name costs no long search.
std::string CandidateName(const std::string& base, int attempt, std::mt19937_64& random) {
    if (attempt == 1) return base;
    if (attempt < 10) return base + "." + std::to_string(attempt);
    return base + "." + std::to_string(random() % 1000000000000ull);
}

}  // namespace

TrashEntry::TrashEntry(TrashEntry&& other) noexcept
    : infoFile_(std::exchange(other.infoFile_, {})),
      trashedFile_(std::exchange(other.trashedFile_, {})) {}

TrashEntry& TrashEntry::operator=(TrashEntry&& other) noexcept {
    infoFile_ = std::exchange(other.infoFile_, {});
    trashedFile_ = std::exchange(other.trashedFile_, {});
    return *this;
}

int TrashEntry::Keep(const std::string& path, int fd,
                     std::optional<std::span<const std::uint8_t>> content) {
    const std::string dataHome = DataHome();
    if (dataHome.empty()) return ENOENT;
    const std::string trash = dataHome + "/Trash";
    if (const int error = MakeFolders(trash + "/files")) return error;
    if (const int error = MakeFolders(trash + "/info")) return error;
    const OpenFolder trashFolder(trash), files(trash + "/files"), info(trash + "/info");
    for (const OpenFolder* folder : {&trashFolder, &files, &info}) {
        if (folder->Error()) return folder->Error();
    }
    RemoveLeftovers(trashFolder.Fd());

    // The copy is written whole before it has a name; so is its description, which claims the
    // name first, as the standard asks.
    NewFile copy;
    if (const int error = copy.Create(trashFolder.Fd(), 0600)) return error;
    if (const int error = WriteCopy(fd, content, copy.Fd())) return error;
    std::mt19937_64 random(std::random_device{}());
    const std::string base = BaseName(path);
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const std::string name = CandidateName(base, attempt, random);
        struct stat taken {};
        if (::fstatat(files.Fd(), name.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0) continue;
        const std::string infoName = name + ".trashinfo";
        NewFile description;
        int error = description.Create(trashFolder.Fd(), 0600);
        if (!error) error = WriteDescription(path, description.Fd());
        if (!error) error = description.Name(info.Fd(), infoName);
        if (error == EEXIST) continue;
        if (error) return error;
        error = copy.Name(files.Fd(), name);
        if (error) {
            ::unlinkat(info.Fd(), infoName.c_str(), 0);
            // Another program's copy took the name after the look above.
            if (error == EEXIST) continue;
            return error;
        }
        infoFile_ = trash + "/info/" + infoName;
        trashedFile_ = trash + "/files/" + name;
        error = files.Sync();
        if (!error) error = info.Sync();
        if (error) Withdraw();
        return error;
    }
    return EEXIST;
}

void TrashEntry::Withdraw() {
    if (!Kept()) return;
    // The copy first: another program that finds the description gone may claim its name.
    ::unlink(trashedFile_.c_str());
    ::unlink(infoFile_.c_str());
    infoFile_.clear();
    trashedFile_.clear();
}
