// The desktop's trash as the freedesktop.org trash standard lays it out, in a private data home.

#include "files/storage/trash.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <regex>

#include "codec/bitmap_fixture.h"

namespace {

const std::vector<std::uint8_t> Old = {'o', 'l', 'd'};

std::string TextOf(const std::string& fileName) {
    const auto bytes = ReadWholeFile(fileName);
    return {bytes.begin(), bytes.end()};
}

ino_t InodeOf(const std::string& name) {
    struct stat s {};
    stat(name.c_str(), &s);
    return s.st_ino;
}

// Keeps the file at path in the trash, as a replacement about to happen would.
TrashEntry Keep(const std::string& path, bool mayLink) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    TrashEntry entry = TrashEntry::Keep(path, fd, mayLink);
    close(fd);
    return entry;
}

TEST(Trash, KeepsACopyWithItsDescriptionUnderANameOfItsOwn) {
    const PrivateDataHome dataHome;
    TempFolder folder;
    const std::string path = folder.Write("my item #1.bmp", Old);
    chmod(path.c_str(), 0640);
    const TrashEntry first = Keep(path, false);
    const TrashEntry second = Keep(path, true);
    ASSERT_TRUE(first.Kept() && second.Kept());

    EXPECT_EQ(dataHome.TrashedFiles(),
              (std::vector<std::string>{"my item #1.bmp", "my item #1.bmp.2"}));
    EXPECT_EQ(dataHome.TrashInfos(),
              (std::vector<std::string>{"my item #1.bmp.2.trashinfo", "my item #1.bmp.trashinfo"}));
    const std::string copy = dataHome.Trash() + "/files/my item #1.bmp";
    EXPECT_EQ(ReadWholeFile(copy), Old);
    struct stat copied {};
    stat(copy.c_str(), &copied);
    EXPECT_EQ(copied.st_mode & 0777, 0640u);
    // A copy where the file will be rewritten, the file itself where it will be replaced.
    EXPECT_NE(InodeOf(copy), InodeOf(path));
    EXPECT_EQ(InodeOf(dataHome.Trash() + "/files/my item #1.bmp.2"), InodeOf(path));

    const std::regex description(
        "\\[Trash Info\\]\nPath=" + std::regex_replace(folder.Path(), std::regex("[.]"), "\\.") +
        "/my%20item%20%231\\.bmp\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n");
    EXPECT_TRUE(
        std::regex_match(TextOf(dataHome.Trash() + "/info/my item #1.bmp.trashinfo"), description))
        << TextOf(dataHome.Trash() + "/info/my item #1.bmp.trashinfo");
}

TEST(Trash, AWithdrawnEntryLeavesNothingBehind) {
    const PrivateDataHome dataHome;
    TempFolder folder;
    const std::string path = folder.Write("item.bmp", Old);
    TrashEntry entry = Keep(path, true);
    ASSERT_TRUE(entry.Kept());
    entry.Withdraw();
    EXPECT_FALSE(entry.Kept());
    EXPECT_TRUE(dataHome.TrashedFiles().empty());
    EXPECT_TRUE(dataHome.TrashInfos().empty());
    EXPECT_EQ(ReadWholeFile(path), Old);
}

// Where no trash can be made, there is no entry, and nothing half made.
TEST(Trash, WhereNoTrashCanBeMadeThereIsNoEntry) {
    TempFolder folder;
    const std::string path = folder.Write("item.bmp", Old);
    const std::string notAFolder = folder.Write("data", Old);
    const char* previous = std::getenv("XDG_DATA_HOME");
    const std::string kept = previous != nullptr ? previous : "";
    setenv("XDG_DATA_HOME", notAFolder.c_str(), 1);
    EXPECT_FALSE(Keep(path, true).Kept());
    if (previous != nullptr) {
        setenv("XDG_DATA_HOME", kept.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"data", "item.bmp"}));
}

}  // namespace
