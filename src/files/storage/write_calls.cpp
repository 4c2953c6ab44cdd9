/*
 * Supplies the real write and fsync calls, and writes a whole buffer through whichever calls it is
 * given.
 */
#include "files/storage/write_calls.h"

#include <unistd.h>

#include <cerrno>

FileWriteCalls SystemFileWriteCalls() {
    return {::write, ::fsync};
}

std::size_t WriteAll(int fd, std::span<const std::uint8_t> bytes, const FileWriteCalls& calls) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = calls.Write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // An error or a zero-byte write ends the loop, so the caller sees fewer bytes than asked.
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}
