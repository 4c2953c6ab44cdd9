#pragma once
// A file being written before it has a name: unnamed (O_TMPFILE) where the file system allows,
// else under a hidden name of its own. It is locked while held, so that what a killed run left
// (a hidden file that no live process holds) can be told from a file being written now.

#include <sys/types.h>

#include <string>

class NewFile {
  public:
    NewFile() = default;
    ~NewFile() { Discard(); }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Creates it in the folder open as folderFd, with the permission bits mode less the umask.
    // 0, or the system's error code.
    int Create(int folderFd, mode_t mode);
    int Fd() const { return fd_; }

    // Gives it the name in the folder open as toFolderFd (on the same file system), where no
    // file may have that name yet: EEXIST when one does. 0, or the system's error code.
    int Name(int toFolderFd, const std::string& name);
    // Puts it in the place of the file called name in the folder open as toFolderFd, in one
    // step: that name leads to the old file or to this one at every instant.
    int Replace(int toFolderFd, const std::string& name);

    // Gives it up: the file goes, unless it has been named.
    void Discard();

  private:
    int HiddenName(int toFolderFd);

    int fd_ = -1;
    int folderFd_ = -1;
    std::string hiddenName_;  // empty while the file has no name
};

// Removes from the folder open as folderFd the hidden files that runs killed while writing left
// there: ours, regular, and held by no live process.
void RemoveLeftovers(int folderFd);
