#include "following/name_watch.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "files/storage/folder.h"
#include "files/storage/link_target.h"
#include "raster/exceptions.h"

namespace {

// What may change the entry that leads to the file, the folder itself included.
constexpr std::uint32_t FolderNotices = IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM |
                                        IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF |
                                        IN_MOVE_SELF | IN_ONLYDIR;
// The file's own: writes under any of its names, and its names going (rename over, delete).
constexpr std::uint32_t FileNotices =
    IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
constexpr std::uint32_t EntryMoved = IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM;
constexpr std::uint32_t SelfGone = IN_DELETE_SELF | IN_MOVE_SELF;

// Where the file that the name leads to lies, at the end of any symbolic links, also while the
// last link leads to nothing (its target deleted, to be created again); empty for a loop of links.
std::string LinkTarget(const std::string& name) {
    try {
        return FollowLinks(name);
    } catch (const EFCreateError&) {
        return {};
    }
}

}  // namespace

NameWatch::NameWatch() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

NameWatch::~NameWatch() {
    if (fd_ >= 0) ::close(fd_);
}

void NameWatch::Watch(const std::string& fileName) {
    fileName_ = fileName;
    Refresh();
}

void NameWatch::Clear() {
    fileName_.clear();
    Refresh();
}

void NameWatch::Forget(int watch) {
    if (watch >= 0) ::inotify_rm_watch(fd_, watch);
}

void NameWatch::WatchFolderEntry(const std::string& path,
                                 std::map<int, std::vector<std::string>>& into) {
    // Watching a folder watched already gives back the same watch.
    const int watch = ::inotify_add_watch(fd_, FolderOf(path).c_str(), FolderNotices);
    if (watch >= 0) into[watch].push_back(BaseName(path));
}

void NameWatch::Refresh() {
    if (fd_ < 0) return;
    std::map<int, std::vector<std::string>> folders;
    int fileWatch = -1;
    FileKey file;
    struct stat status {};
    if (!fileName_.empty()) {
        WatchFolderEntry(fileName_, folders);
        const std::string target = LinkTarget(fileName_);
        if (!target.empty() && target != fileName_) WatchFolderEntry(target, folders);
        if (::stat(fileName_.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
            fileWatch = ::inotify_add_watch(fd_, fileName_.c_str(), FileNotices);
            file = {static_cast<std::uint64_t>(status.st_dev),
                    static_cast<std::uint64_t>(status.st_ino)};
        }
    }
    // The new watches are in place before the old ones go, so that no notice falls between.
    for (const auto& [watch, entries] : folders_) {
        if (!folders.contains(watch) && watch != fileWatch) Forget(watch);
    }
    if (fileWatch_ != fileWatch && !folders.contains(fileWatch_)) Forget(fileWatch_);
    // A write under way on a file that the name no longer leads to is no longer ours to wait for.
    if (!(file == file_) || fileWatch < 0) writeUnderWay_ = false;
    folders_ = std::move(folders);
    fileWatch_ = fileWatch;
    file_ = file;
}

bool NameWatch::ReadChanges() {
    if (fd_ < 0) return false;
    bool changed = false;
    bool moved = false;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t length = ::read(fd_, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR) continue;
        if (length <= 0) break;
        for (ssize_t at = 0; at < length;) {
            const auto* notice = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + notice->len);
            const std::uint32_t what = notice->mask;
            if (what & IN_Q_OVERFLOW) {
                changed = moved = true;
                continue;
            }
            if (notice->wd == fileWatch_) {
                changed = true;
                if (what & IN_MODIFY) writeUnderWay_ = true;
                if (what & IN_CLOSE_WRITE) writeUnderWay_ = false;
                if (what & (IN_ATTRIB | SelfGone | IN_IGNORED)) moved = true;
                if (what & IN_IGNORED) fileWatch_ = -1;
            }
            const auto folder = folders_.find(notice->wd);
            if (folder == folders_.end()) continue;
            if (what & (SelfGone | IN_IGNORED)) {
                changed = moved = true;
                if (what & IN_IGNORED) folders_.erase(folder);
                continue;
            }
            const std::string_view entry(notice->name, ::strnlen(notice->name, notice->len));
            const std::vector<std::string>& ours = folder->second;
            if (std::find(ours.begin(), ours.end(), entry) == ours.end()) continue;
            changed = true;
            if (what & IN_MODIFY) writeUnderWay_ = true;
            if (what & IN_CLOSE_WRITE) writeUnderWay_ = false;
            if (what & EntryMoved) moved = true;
        }
    }
    if (moved) Refresh();
    return changed;
}
