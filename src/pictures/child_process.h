#pragma once
// A program run apart from this one, given bytes to read and read back within a time limit.

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

class ChildProcess {
  public:
    // Starts program with input as its standard input and its standard output read here;
    // its standard error goes nowhere. The time limit runs from now.
    ChildProcess(const std::string& program, std::span<const std::uint8_t> input,
                 std::chrono::milliseconds timeLimit);
    // Ends the program where it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Whether the program started at all.
    bool Started() const { return pid_ > 0; }

    // Reads exactly size bytes of its output; false when it ends first, or time runs out.
    bool Read(void* into, std::size_t size);

    // Its exit status once it has ended by itself within the time limit; nothing when it was
    // killed by a signal or had to be ended.
    std::optional<int> Wait();

  private:
    void End();

    pid_t pid_ = -1;
    int output_ = -1;
    std::chrono::steady_clock::time_point deadline_;
};
