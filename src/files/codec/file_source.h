#pragma once
// A regular file opened for reading, read by position.

#include <string>

#include "files/codec/byte_source.h"
#include "files/codec/file_identity.h"

class FileSource : public ByteSource {
  public:
    // Throws EFOpenError with the system's text; a folder or a device is not a file.
    explicit FileSource(const std::string& fileName);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    std::uint64_t Size() const override { return size_; }
    std::size_t ReadAt(std::uint64_t offset, void* into, std::size_t count) override;

    // The file as it was opened, and as it is now (the default identity if it cannot be told):
    // the two differ once anything wrote to it since.
    const FileIdentity& OpenedIdentity() const { return opened_; }
    FileIdentity CurrentIdentity() const;

  private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
    FileIdentity opened_;
};
