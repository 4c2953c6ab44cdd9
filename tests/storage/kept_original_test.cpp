// The content a write replaces: in the trash, complete and of its own, before the file changes;
// where it cannot be kept, the file is not replaced.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include "files/storage/safe_file_writer.h"
#include "storage/storage_fixture.h"

namespace {

const std::vector<std::uint8_t> Old(20000, 'o');
const std::vector<std::uint8_t> New(30000, 'n');

// What the rule is shown, and what it answers.
struct Recorded {
    std::vector<std::vector<std::uint8_t>> seen;
    bool disposable = false;
    TrashRule Rule(std::uint64_t size) {
        return {true, size, [this](std::span<const std::uint8_t> content) {
                    seen.emplace_back(content.begin(), content.end());
                    return disposable;
                }};
    }
};

// The rule is shown the whole file when it has the disposable length, never another; whatever
// it does not accept is in the trash, under its own inode, after the write.
TEST(KeptOriginal, TheRuleDecidesOnTheWholeFileAndTheRestIsKept) {
    for (const auto& [way, how] : Ways) {
        for (const bool disposable : {false, true}) {
            SCOPED_TRACE(std::string(way) + (disposable ? ", disposable" : ", kept"));
            const PrivateDataHome dataHome;
            Placed placed(how, Old);
            if (!placed.Ready()) continue;
            Recorded rule{{}, disposable};
            WriteFileReplacing(placed.name, New, rule.Rule(Old.size()));
            EXPECT_EQ(rule.seen, Contents{Old});
            const TrashContent trash = ContentOf(dataHome);
            EXPECT_TRUE(trash.matched);
            EXPECT_EQ(trash.files, disposable ? Contents{} : Contents{Old});
            for (const std::string& name : dataHome.TrashedFiles()) {
                const struct stat kept = StatusOf(dataHome.Trash() + "/files/" + name);
                EXPECT_EQ(kept.st_nlink, 1u);
                EXPECT_NE(kept.st_ino, StatusOf(placed.name).st_ino);
            }
            for (const std::string& name : placed.folder.Names()) {
                EXPECT_EQ(ReadWholeFile(placed.folder.Path() + "/" + name), New) << name;
            }
        }
    }
    const PrivateDataHome dataHome;
    TempFolder folder;
    Recorded rule;
    WriteFileReplacing(folder.Write("item.bmp", Old), New, rule.Rule(Old.size() + 1));
    EXPECT_TRUE(rule.seen.empty());
    EXPECT_EQ(ContentOf(dataHome).files, Contents{Old});
}

// A trash that cannot take the file: no folder for it, a folder that cannot be written, a full
// disk, no inodes left. The file is not replaced, and the message says why.
TEST(KeptOriginal, AnOriginalThatCannotBeKeptIsNotReplaced) {
    const bool root = geteuid() == 0;
    struct Trouble {
        const char* what;
        std::string reason;
        // Makes the trouble in the data home; false where it cannot be made here.
        std::function<bool(const std::string& dataHome)> make;
    };
    std::vector<std::string> mounted;
    std::optional<ReadOnlyFolder> readOnly;
    const auto mountSmall = [&](const std::string& at, const char* options) {
        if (mount("tmpfs", at.c_str(), "tmpfs", 0, options) != 0) return false;
        mounted.push_back(at);
        return true;
    };
    const auto makeTrash = [](const std::string& at) {
        return mkdir((at + "/Trash").c_str(), 0700) == 0 &&
               mkdir((at + "/Trash/files").c_str(), 0700) == 0 &&
               mkdir((at + "/Trash/info").c_str(), 0700) == 0;
    };
    const Trouble troubles[] = {
        {"the data home is a file", "Not a directory",
         [](const std::string& at) {
             rmdir(at.c_str());
             const int fd = open(at.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
             return fd >= 0 && close(fd) == 0;
         }},
        {"the trash cannot be written", root ? "Operation not permitted" : "Permission denied",
         [&](const std::string& at) {
             return makeTrash(at) && readOnly.emplace(at + "/Trash").Made();
         }},
        {"a full disk", "No space left on device",
         [&](const std::string& at) { return mountSmall(at, "size=8k"); }},
        {"no inodes left", "No space left on device",
         [&](const std::string& at) {
             return mountSmall(at, "size=1m,nr_inodes=4") && makeTrash(at);
         }},
    };
    for (const auto& [way, how] : Ways) {
        for (const Trouble& trouble : troubles) {
            SCOPED_TRACE(std::string(way) + ", " + trouble.what);
            const PrivateDataHome dataHome;
            const std::string at = dataHome.Path();
            Placed placed(how, Old);
            const bool made = placed.Ready() && trouble.make(at);
            std::string message;
            if (made) {
                message =
                    FailureOf([&] { WriteFileReplacing(placed.name, New, TrashRule::KeepAll()); });
            }
            readOnly.reset();
            for (const std::string& point : mounted) umount(point.c_str());
            mounted.clear();
            if (!made) continue;
            EXPECT_EQ(message, "Cannot create file \"" + placed.name + "\". " + trouble.reason);
            for (const std::string& name : placed.folder.Names()) {
                EXPECT_EQ(ReadWholeFile(placed.folder.Path() + "/" + name), Old) << name;
            }
            EXPECT_EQ(placed.folder.Names().size(), how == Way::OtherName ? 2u : 1u);
        }
    }
}

}  // namespace
