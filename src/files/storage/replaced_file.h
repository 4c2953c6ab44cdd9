#pragma once
// The file that a write is about to replace: opened once through its folder, locked against the
// other writers of this program, and from then on reached only through that descriptor, so that
// what is checked, kept and replaced is one and the same file.

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

class ReplacedFile {
  public:
    ReplacedFile() = default;
    ~ReplacedFile();
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;

    // Opens the file called name in the folder open as folderFd for reading and writing. No file
    // there is no failure (Exists() is false); a folder, a device, a pipe or a link (links are
    // followed before) is EISDIR or EINVAL. 0, or the system's error code.
    int Open(int folderFd, const std::string& name);
    bool Exists() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    const struct stat& Status() const { return status_; }
    std::uint64_t Size() const { return static_cast<std::uint64_t>(status_.st_size); }

    // Waits until no other writer of this program holds the file, then holds it until this
    // ends; EWOULDBLOCK after some seconds. 0, or the system's error code.
    int Lock();
    // Whether the name in the folder still leads to this file, unchanged since it was opened.
    bool StillNamed(int folderFd, const std::string& name) const;
    // The whole content, through the descriptor. 0, or the system's error code; EAGAIN when the
    // file changed while it was read.
    int ReadWhole(std::vector<std::uint8_t>& into) const;

  private:
    int fd_ = -1;
    struct stat status_ {};
};
