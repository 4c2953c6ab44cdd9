// The desktop's trash as the freedesktop.org trash standard lays it out, in a private data home.

#include "files/storage/trash.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "storage/storage_fixture.h"

namespace {

const std::vector<std::uint8_t> Old = {'o', 'l', 'd'};

std::string TextOf(const std::string& fileName) {
    const auto bytes = ReadWholeFile(fileName);
    return {bytes.begin(), bytes.end()};
}

// Keeps the file at path in the trash, read through its descriptor or given whole; the error.
int Keep(TrashEntry& entry, const std::string& path,
         std::optional<std::span<const std::uint8_t>> content = std::nullopt) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const int error = entry.Keep(path, fd, content);
    close(fd);
    return error;
}

TEST(Trash, KeepsACopyWithItsDescriptionUnderANameOfItsOwn) {
    const PrivateDataHome dataHome;
    TempFolder folder;
    const std::string path = folder.Write("my item #1.bmp", Old);
    chmod(path.c_str(), 0640);
    TrashEntry first, second;
    ASSERT_EQ(Keep(first, path), 0);
    const std::vector<std::uint8_t> given = {'g', 'i', 'v', 'e', 'n'};
    ASSERT_EQ(Keep(second, path, given), 0);
    ASSERT_TRUE(first.Kept() && second.Kept());

    EXPECT_EQ(dataHome.TrashedFiles(),
              (std::vector<std::string>{"my item #1.bmp", "my item #1.bmp.2"}));
    EXPECT_EQ(dataHome.TrashInfos(),
              (std::vector<std::string>{"my item #1.bmp.2.trashinfo", "my item #1.bmp.trashinfo"}));
    const std::string copy = dataHome.Trash() + "/files/my item #1.bmp";
    EXPECT_EQ(ReadWholeFile(copy), Old);
    EXPECT_EQ(ReadWholeFile(copy + ".2"), given);
    EXPECT_EQ(StatusOf(copy).st_mode & 0777, 0640u);
    // Files of their own: never the live file under another name.
    for (const std::string& kept : {copy, copy + ".2"}) {
        EXPECT_NE(StatusOf(kept).st_ino, StatusOf(path).st_ino);
        EXPECT_EQ(StatusOf(kept).st_nlink, 1u);
    }
    // Nothing else was left in the trash while they were written.
    std::vector<std::string> inTrash;
    for (const auto& entry : std::filesystem::directory_iterator(dataHome.Trash())) {
        inTrash.push_back(entry.path().filename());
    }
    std::sort(inTrash.begin(), inTrash.end());
    EXPECT_EQ(inTrash, (std::vector<std::string>{"files", "info"}));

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
    TrashEntry entry;
    ASSERT_EQ(Keep(entry, path), 0);
    entry.Withdraw();
    EXPECT_FALSE(entry.Kept());
    EXPECT_TRUE(dataHome.TrashedFiles().empty());
    EXPECT_TRUE(dataHome.TrashInfos().empty());
    EXPECT_EQ(ReadWholeFile(path), Old);
}

// Where no trash can be made, there is no entry, the reason is told, and nothing is half made.
TEST(Trash, WhereNoTrashCanBeMadeThereIsNoEntry) {
    TempFolder folder;
    const std::string path = folder.Write("item.bmp", Old);
    const std::string notAFolder = folder.Write("data", Old);
    const char* previous = std::getenv("XDG_DATA_HOME");
    const std::string kept = previous != nullptr ? previous : "";
    setenv("XDG_DATA_HOME", notAFolder.c_str(), 1);
    TrashEntry entry;
    EXPECT_EQ(Keep(entry, path), ENOTDIR);
    EXPECT_FALSE(entry.Kept());
    if (previous != nullptr) {
        setenv("XDG_DATA_HOME", kept.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"data", "item.bmp"}));
}

}  // namespace
