#pragma once
// The kernel's notices (inotify) about one file name: its entry in its folder, the entry that a
// symbolic link there leads to, and the file itself under whichever name it is written. Nothing is
// polled: a file on a network share that another machine changes sends no notice.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class NameWatch {
  public:
    // Without an inotify instance to be had (the user's limit reached), Fd() is -1 and nothing
    // is ever noticed.
    NameWatch();
    ~NameWatch();
    NameWatch(const NameWatch&) = delete;
    NameWatch& operator=(const NameWatch&) = delete;

    // Watches fileName (an absolute name) from now on, in place of any name before; it need not
    // exist yet.
    void Watch(const std::string& fileName);
    void Clear();

    // Readable while notices wait.
    int Fd() const { return fd_; }

    // Takes every waiting notice; true when the file the name leads to, or its content, may have
    // changed since the last call.
    bool ReadChanges();

    // A program has written to the file and not yet closed it: a save may be under way.
    bool WriteUnderWay() const { return writeUnderWay_; }

  private:
    struct FileKey {
        std::uint64_t Device = 0;
        std::uint64_t Inode = 0;
        bool operator==(const FileKey&) const = default;
    };

    // Puts the watches on what the name leads to now: the folders of the name and of the file
    // a link there leads to, and the file itself; drops those no longer needed.
    void Refresh();
    void WatchFolderEntry(const std::string& path, std::map<int, std::vector<std::string>>& into);
    void Forget(int watch);

    int fd_ = -1;
    std::string fileName_;
    // Folder watches, each with the entries in it that lead to the file.
    std::map<int, std::vector<std::string>> folders_;
    int fileWatch_ = -1;
    FileKey file_;
    bool writeUnderWay_ = false;
};
