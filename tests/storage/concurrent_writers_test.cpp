// Several writers at one file, and what killed writers leave: the writers take turns, and the
// next write into a folder clears what no live writer holds.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "files/storage/safe_file_writer.h"
#include "storage/storage_fixture.h"

namespace {

const std::vector<std::uint8_t> Original(3000, 'o');

// An export of this test: a marked content of its own length, different for every writer.
constexpr std::size_t ExportSize = 5000;
std::vector<std::uint8_t> ExportOf(int writer) {
    std::vector<std::uint8_t> bytes(ExportSize, static_cast<std::uint8_t>('0' + writer));
    std::copy_n("EXPORT", 6, bytes.begin());
    return bytes;
}
const TrashRule KeepAllButExports{true, ExportSize, [](std::span<const std::uint8_t> content) {
                                      return std::equal(content.begin(), content.begin() + 6,
                                                        "EXPORT");
                                  }};

// Four processes write their exports over one original, many times each, at once: the original
// is in the trash exactly once, the file holds one writer's export whole, and nothing else is
// left in either place.
TEST(ConcurrentWriters, TheOriginalIsKeptOnceWhateverTheOrder) {
    constexpr int WriterCount = 4;
    constexpr int Rounds = 20;
    for (const auto& [way, how] : Ways) {
        SCOPED_TRACE(way);
        const PrivateDataHome dataHome;
        Placed placed(how, Original);
        if (!placed.Ready()) continue;
        const auto names = placed.folder.Names();
        std::vector<pid_t> writers;
        for (int writer = 0; writer < WriterCount; ++writer) {
            const pid_t child = fork();
            if (child == 0) {
                const std::vector<std::uint8_t> bytes = ExportOf(writer);
                for (int round = 0; round < Rounds; ++round) {
                    const std::string failure = FailureOf(
                        [&] { WriteFileReplacing(placed.name, bytes, KeepAllButExports); });
                    if (failure != "no failure") _exit(1);
                }
                _exit(0);
            }
            writers.push_back(child);
        }
        for (const pid_t writer : writers) {
            int status = 0;
            waitpid(writer, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const TrashContent trash = ContentOf(dataHome);
        EXPECT_TRUE(trash.matched);
        ASSERT_EQ(trash.files.size(), 1u);
        EXPECT_TRUE(trash.files[0] == Original);
        const std::vector<std::uint8_t> last = ReadWholeFile(placed.name);
        bool whole = false;
        for (int writer = 0; writer < WriterCount; ++writer)
            whole = whole || last == ExportOf(writer);
        EXPECT_TRUE(whole);
        EXPECT_EQ(placed.folder.Names(), names);
    }
}

// Hidden files that killed writers left: the next write into the folder removes those that are
// this user's and that no live process holds, and leaves everything else.
TEST(ConcurrentWriters, TheNextWriteRemovesWhatKilledWritersLeft) {
    TempFolder folder;
    const std::vector<std::uint8_t> bytes = {'l', 'e', 'f', 't'};
    folder.Write(".quillmere-00112233445566ff.tmp", bytes);
    folder.Write(".quillmere-123456789.tmp", bytes);
    const std::string held = folder.Write(".quillmere-held.tmp", bytes);
    folder.Write("quillmere-00112233445566ff.tmp", bytes);
    folder.Write(".quillmere-notes.txt", bytes);
    const int holder = open(held.c_str(), O_RDONLY);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    std::vector<std::string> left = {".quillmere-held.tmp", ".quillmere-notes.txt", "item.bmp",
                                     "quillmere-00112233445566ff.tmp"};
    if (geteuid() == 0) {
        const std::string others = folder.Write(".quillmere-others.tmp", bytes);
        ASSERT_EQ(chown(others.c_str(), Nobody, Nobody), 0);
        left.push_back(".quillmere-others.tmp");
        std::sort(left.begin(), left.end());
    }
    WriteFileReplacing(folder.Path() + "/item.bmp", bytes);
    EXPECT_EQ(folder.Names(), left);
    close(holder);
}

}  // namespace
