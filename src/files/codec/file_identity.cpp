/*
 * Turns a stat result into a FileIdentity, with each time folded into one nanosecond count.
 */
#include "files/codec/file_identity.h"

namespace {

std::int64_t Nanoseconds(const struct timespec& time) {
    // Example: 2 s and 5 ns give 2,000,000,005; a signed 64-bit count covers about 292 years
    // either side.
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

}  // namespace

FileIdentity IdentityOf(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::int64_t>(status.st_size), Nanoseconds(status.st_mtim),
            Nanoseconds(status.st_ctim)};
}

std::optional<FileIdentity> IdentityOfName(const std::string& fileName) {
    struct stat status {};
    // Any stat failure, not only a missing file, gives no identity.
    if (::stat(fileName.c_str(), &status) != 0) return std::nullopt;
    return IdentityOf(status);
}
