// The inputs kept in regressions/ (the fuzz run's seeds, and what it once found) go through the
// fuzzer's own harness again, so that each is read as the fuzzer read it: a picture or a
// message, never a crash or a leak, under the sanitizers as in the plain build.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "bitmap_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

TEST(Regressions, EveryKeptInputReadsOrGivesAMessage) {
    ASSERT_TRUE(fs::is_directory(QUILLMERE_REGRESSIONS_DIR)) << QUILLMERE_REGRESSIONS_DIR;
    for (const fs::directory_entry& entry : fs::directory_iterator(QUILLMERE_REGRESSIONS_DIR)) {
        // Named before it runs: a crash ends the test program before any report.
        std::printf("replaying %s\n", entry.path().c_str());
        std::fflush(stdout);
        const std::vector<std::uint8_t> input = ReadWholeFile(entry.path());
        EXPECT_EQ(LLVMFuzzerTestOneInput(input.data(), input.size()), 0) << entry.path();
    }
}

}  // namespace
