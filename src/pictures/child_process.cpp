/*
 * Runs a program whose standard input is an in-memory file holding the given bytes and whose
 * standard output is a pipe read here, all against one deadline set at construction. Read polls
 * the pipe until the requested bytes arrive or the deadline passes. Wait closes the pipe and polls
 * for exit until the same deadline, ending the program when time runs out. End, used by Wait and
 * the destructor, closes the pipe and kills and reaps a child still held in pid_.
 */
#include "pictures/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "files/storage/write_calls.h"

extern char** environ;

namespace {

// The input in a file of memory, so that the program reads it at its own pace and this process
// never blocks writing to it, nor takes SIGPIPE when it ends early.
int InputFile(std::span<const std::uint8_t> input) {
    // Close-on-exec keeps this descriptor out of the child except through the dup2 onto standard
    // input, which clears the flag on the new descriptor.
    const int fd = memfd_create("input", MFD_CLOEXEC);
    if (fd < 0) return -1;
    // A short write or a failed rewind gives no input. The rewind lets the child read from the
    // start.
    if (WriteAll(fd, input, SystemFileWriteCalls()) != input.size() ||
        lseek(fd, 0, SEEK_SET) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, std::span<const std::uint8_t> input,
                           std::chrono::milliseconds timeLimit)
    : deadline_(std::chrono::steady_clock::now() + timeLimit) {
    const int inputFile = InputFile(input);
    int pipe[2];
    // On any setup failure pid_ stays -1, so Started reports false, Read fails, and Wait gives
    // nothing.
    if (inputFile < 0) return;
    // Both pipe ends are close-on-exec. The child receives the write end only as its standard
    // output.
    if (pipe2(pipe, O_CLOEXEC) != 0) {
        close(inputFile);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inputFile, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = -1;
    // pid_ is set only when spawning succeeds.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its copies of the input file and the write end, so that the pipe reports
    // end of file once the child has exited.
    close(inputFile);
    close(pipe[1]);
    if (pid_ > 0) {
        output_ = pipe[0];
    } else {
        close(pipe[0]);
    }
}

ChildProcess::~ChildProcess() {
    End();
}

bool ChildProcess::Read(void* into, std::size_t size) {
    auto* bytes = static_cast<std::uint8_t*>(into);
    while (size > 0) {
        if (output_ < 0) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline_ - std::chrono::steady_clock::now());
        // One deadline is shared by every Read and by Wait, so later calls get only the time that
        // is left.
        if (left.count() <= 0) return false;
        pollfd waiting{output_, POLLIN, 0};
        const int ready = poll(&waiting, 1, static_cast<int>(left.count()));
        // Interrupted polls and reads are retried against the recomputed remaining time.
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t got = read(output_, bytes, size);
        if (got < 0 && errno == EINTR) continue;
        // End of file before size bytes arrive, or a read error, fails the read. Bytes already
        // read stay in the buffer.
        if (got <= 0) return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

std::optional<int> ChildProcess::Wait() {
    if (pid_ <= 0) return std::nullopt;
    // Its output is no longer read: the program ends on its own or at the time limit.
    close(output_);
    output_ = -1;
    int status = 0;
    for (;;) {
        // WNOHANG keeps the loop from blocking, so the deadline is checked about every
        // millisecond.
        const pid_t ended = waitpid(pid_, &status, WNOHANG);
        if (ended == pid_) break;
        if (ended < 0 && errno != EINTR) return std::nullopt;
        // At the deadline, End kills and reaps the child, and the run counts as failed.
        if (std::chrono::steady_clock::now() >= deadline_) {
            End();
            return std::nullopt;
        }
        usleep(1000);
    }
    // Cleared once reaped, so End does not signal this pid again.
    pid_ = -1;
    // An ending by signal, including the SIGKILL sent by End, reports no status.
    if (!WIFEXITED(status)) return std::nullopt;
    return WEXITSTATUS(status);
}

void ChildProcess::End() {
    if (output_ >= 0) close(output_);
    output_ = -1;
    if (pid_ <= 0) return;
    // SIGKILL cannot be caught, so the blocking waitpid that follows returns once the child is
    // gone.
    kill(pid_, SIGKILL);
    // Retries only on interruption. Reaping keeps the child from lingering as a zombie.
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}
