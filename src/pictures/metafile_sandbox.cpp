/*
 * Runs a conversion in a forked child and collects its text through a pipe. The child lowers its
 * CPU time limit and, outside address-sanitizer builds, its address space. It then writes the
 * converted text and exits with 0 only when all of it was written. The parent reads until end of
 * file within the time limit and a 64 MiB cap, kills the child when reading did not complete, and
 * always reaps it. The text is accepted only on an exit status of 0.
 */
#include "pictures/metafile_sandbox.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>

namespace {

// 64 MiB: 64 << 20 = 67108864 bytes.
constexpr std::size_t MaxTextBytes = std::size_t{64} << 20;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool LimitAddressSpace = false;  // the sanitizer's shadow memory needs the room
#elif defined(__has_feature)
constexpr bool LimitAddressSpace = !__has_feature(address_sanitizer);
#else
constexpr bool LimitAddressSpace = true;
#endif

void LimitChild() {
    // Five seconds of CPU time, as both the soft and the hard limit.
    const rlimit cpu{5, 5};
    setrlimit(RLIMIT_CPU, &cpu);
    if (LimitAddressSpace) {
        // 2 GiB of address space: 2 << 30 bytes.
        const rlimit memory{rlim_t{2} << 30, rlim_t{2} << 30};
        setrlimit(RLIMIT_AS, &memory);
    }
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        // A zero-byte write with bytes still left is treated as failure, so the loop cannot spin.
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Never returns: _exit skips the atexit handlers and stream buffers that fork copied from the
// parent.
[[noreturn]] void RunChild(int fd, const std::function<std::optional<std::string>()>& convert) {
    LimitChild();
    bool ok = false;
    try {
        const std::optional<std::string> text = convert();
        // The child reports success only when the conversion produced text and all of it reached
        // the pipe.
        ok = text && WriteAll(fd, *text);
    } catch (...) {
        // Any exception counts as failure, so the child still leaves through _exit.
        ok = false;
    }
    _exit(ok ? 0 : 1);
}

// Reads until the child closes its end; false when it takes too long or says too much.
bool ReadAll(int fd, std::string& text, std::chrono::milliseconds timeLimit) {
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    char chunk[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd waiting{fd, POLLIN, 0};
        const int ready = poll(&waiting, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        // End of file means the child closed its end, normally by exiting.
        if (got == 0) return true;
        // Checked before appending, so the text never exceeds the cap.
        if (text.size() + static_cast<std::size_t>(got) > MaxTextBytes) return false;
        text.append(chunk, static_cast<std::size_t>(got));
    }
}

}  // namespace

std::optional<std::string> RunIsolated(const std::function<std::optional<std::string>()>& convert,
                                       std::chrono::milliseconds timeLimit) {
    int fds[2];
    // Both ends are close-on-exec. fork keeps them open in the child, which closes the read end
    // itself.
    if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    const pid_t child = fork();
    // Child side: RunChild never returns.
    if (child == 0) {
        close(fds[0]);
        RunChild(fds[1], convert);
    }
    // The parent closes its write end so that the read loop sees end of file once the child exits.
    close(fds[1]);
    if (child < 0) {
        close(fds[0]);
        return std::nullopt;
    }
    std::string text;
    const bool complete = ReadAll(fds[0], text, timeLimit);
    close(fds[0]);
    // An incomplete read may leave the child running, so it is killed before the blocking wait.
    if (!complete) kill(child, SIGKILL);
    int status = 0;
    // Waits without WNOHANG, retrying only on interruption, so the child is always reaped.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The text counts only if it was read fully and the child exited normally with 0. Death by any
    // signal, such as the CPU limit's, fails.
    if (!complete || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}
