#pragma once
// Checks run in a child process whose address space is limited, as on a machine short of
// memory: the child must end normally, having seen what the test expects.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Whether an address-space limit means here what it means on a user's machine: not under
// AddressSanitizer, whose shadow memory takes terabytes of address space.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressLimitsWork = false;
#elif defined(__has_feature)
constexpr bool AddressLimitsWork = !__has_feature(address_sanitizer);
#else
constexpr bool AddressLimitsWork = true;
#endif

constexpr std::size_t MiB = std::size_t{1} << 20;

// The bytes of address space the process holds now.
inline std::size_t AddressSpaceInUse() {
    long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    return static_cast<std::size_t>(pages) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Lets the process's address space grow by headroom bytes beyond what it holds now. Only the
// soft limit: a child of its own may set another.
inline void LimitAddressSpace(std::size_t headroom) {
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = AddressSpaceInUse() + headroom;
    setrlimit(RLIMIT_AS, &limit);
}

// The text as a regular expression that matches it alone, character for character.
inline std::string Literally(const std::string& text) {
    std::string pattern;
    for (const char c : text) {
        if (std::string_view(".[]()*+?{}|^$\\").find(c) != std::string_view::npos) pattern += '\\';
        pattern += c;
    }
    return pattern;
}

// The child runs the test again from its start and ends without running destructors, so the
// temporary folders it makes would stay behind: it makes them in a folder of the parent's,
// which the parent removes once the child has ended.
class ChildTemporaryFolder {
  public:
    ChildTemporaryFolder() {
        if (const char* old = std::getenv("TMPDIR")) oldTmpdir_ = old;
        std::string pattern = (std::filesystem::temp_directory_path() / "child-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        path_ = pattern;
        setenv("TMPDIR", path_.c_str(), 1);
    }
    ~ChildTemporaryFolder() {
        if (path_.empty()) return;
        if (oldTmpdir_) {
            setenv("TMPDIR", oldTmpdir_->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ChildTemporaryFolder(const ChildTemporaryFolder&) = delete;
    ChildTemporaryFolder& operator=(const ChildTemporaryFolder&) = delete;

  private:
    std::string path_;
    std::optional<std::string> oldTmpdir_;
};

// Computes report (a text of what was seen) in a child process under the limit, and expects
// the child to end normally having seen expected; on a difference the child's whole output
// shows. The child is the test program started again, which runs the test from its start:
// what the report names must not differ between runs (no temporary folder's name).
#define EXPECT_REPORT_UNDER_ADDRESS_LIMIT(headroom, report, expected)                    \
    do {                                                                                 \
        if (!AddressLimitsWork) GTEST_SKIP() << "no address-space limit here";           \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                                  \
        const ChildTemporaryFolder childTemporaryFolder;                                 \
                                                                                         \
        EXPECT_EXIT(                                                                     \
            {                                                                            \
                LimitAddressSpace(headroom);                                             \
                const std::string seen = "seen:\n" + (report);                           \
                std::fputs(seen.c_str(), stderr);                                        \
                std::fflush(stderr);                                                     \
                std::_Exit(0);                                                           \
            },                                                                           \
            ::testing::ExitedWithCode(0), Literally("seen:\n" + std::string(expected))); \
    } while (false)
