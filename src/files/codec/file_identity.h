#pragma once
// Which content a file name leads to: the file itself (device and inode) and what moves whenever
// its content or its entry changes (length, modification and status-change times, to the
// nanosecond). Two equal identities taken at different moments mean nothing was written between.

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

struct FileIdentity {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::int64_t Size = 0;
    std::int64_t ModifiedNs = 0;
    std::int64_t ChangedNs = 0;

    bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const struct stat& status);

// The identity of the file that fileName leads to, symbolic links followed; none when it leads
// nowhere.
std::optional<FileIdentity> IdentityOfName(const std::string& fileName);
