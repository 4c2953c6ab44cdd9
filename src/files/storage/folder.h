#pragma once
// A folder held open, so that the files in it are reached through it and not by their path
// again, and so that a change to its entries can be made durable.

#include <string>

// The folder part of a path ("." for a bare name, "/" for a name at the root) and its last part.
std::string FolderOf(const std::string& path);
std::string BaseName(const std::string& path);

class OpenFolder {
  public:
    explicit OpenFolder(const std::string& path);
    ~OpenFolder();
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    // The system's error code when the folder could not be opened, else 0.
    int Error() const { return error_; }
    int Fd() const { return fd_; }
    // Makes the folder's entries durable: 0, or the system's error code.
    int Sync() const;

  private:
    int fd_ = -1;
    int error_ = 0;
};
