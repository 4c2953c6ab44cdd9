#include "files/storage/trash.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <random>
#include <span>
#include <string>
#include <utility>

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

// Creates each missing folder of the path, private to the user as the trash must be.
bool MakeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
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

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Copies the whole of the open file into a new file at copyName, with its permission bits.
bool CopyInto(int fd, const std::string& copyName) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) return false;
    const int copy =
        ::open(copyName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, status.st_mode & 0777);
    if (copy < 0) return false;
    const FileWriteCalls system = SystemFileWriteCalls();
    std::uint8_t chunk[64 << 10];
    bool copied = true;
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, chunk, sizeof chunk, at);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) break;
        if (n < 0 || !WriteAll(copy, {chunk, static_cast<std::size_t>(n)}, system)) {
            copied = false;
            break;
        }
        at += n;
    }
    copied = ::close(copy) == 0 && copied;
    if (!copied) ::unlink(copyName.c_str());
    return copied;
}

// The name an entry is tried under: the file's own, then numbered, then (after a few more)
// with a random number, so that a trash full of one name costs no long search.
std::string CandidateName(const std::string& base, int attempt, std::mt19937_64& random) {
    if (attempt == 1) return base;
    if (attempt < 10) return base + "." + std::to_string(attempt);
    return base + "." + std::to_string(random() % 1000000000000ull);
}

// Claims a name that no entry has, creating its description under info/ exclusively, as the
// trash standard asks; returns the name, or empty.
std::string ClaimName(const std::string& trash, const std::string& base,
                      const std::string& description) {
    std::mt19937_64 random(std::random_device{}());
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const std::string name = CandidateName(base, attempt, random);
        struct stat stray {};
        if (::lstat((trash + "/files/" + name).c_str(), &stray) == 0) continue;
        const std::string info = trash + "/info/" + name + ".trashinfo";
        const int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return {};
        const std::span<const std::uint8_t> text(
            reinterpret_cast<const std::uint8_t*>(description.data()), description.size());
        const bool written = WriteAll(fd, text, SystemFileWriteCalls());
        if (::close(fd) == 0 && written) return name;
        ::unlink(info.c_str());
        return {};
    }
    return {};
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

TrashEntry TrashEntry::Keep(const std::string& path, int fd, bool mayLink) {
    const std::string dataHome = DataHome();
    if (dataHome.empty()) return {};
    const std::string trash = dataHome + "/Trash";
    if (!MakeFolders(trash + "/files") || !MakeFolders(trash + "/info")) return {};
    const std::string name = ClaimName(trash, BaseName(path), DescriptionOf(path));
    if (name.empty()) return {};

    TrashEntry entry;
    entry.infoFile_ = trash + "/info/" + name + ".trashinfo";
    entry.trashedFile_ = trash + "/files/" + name;
    const bool linked = mayLink && ::link(path.c_str(), entry.trashedFile_.c_str()) == 0;
    if (!linked && !CopyInto(fd, entry.trashedFile_)) {
        ::unlink(entry.infoFile_.c_str());
        return {};
    }
    return entry;
}

void TrashEntry::Withdraw() {
    if (!Kept()) return;
    ::unlink(trashedFile_.c_str());
    ::unlink(infoFile_.c_str());
    infoFile_.clear();
    trashedFile_.clear();
}
