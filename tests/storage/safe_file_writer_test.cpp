// Replacing a file where users keep it: behind links, under several names, in folders they
// cannot write, owned by others; the new content whole, or the old one as it was.

#include "files/storage/safe_file_writer.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "codec/bitmap_fixture.h"
#include "raster/exceptions.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::uint8_t> Old = {'o', 'l', 'd', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
const std::vector<std::uint8_t> New(5000, 0xAB);
const std::vector<std::uint8_t> Shorter = {'n', 'e', 'w'};

constexpr uid_t Nobody = 65534;

struct stat StatusOf(const std::string& name) {
    struct stat s {};
    stat(name.c_str(), &s);
    return s;
}

mode_t ModeOf(const std::string& name) {
    return StatusOf(name).st_mode & 07777;
}

// Runs action in a child process as the unprivileged user nobody (as itself when not root)
// and returns what it returns (a failure's message, say); "crashed" when the child does not end
// normally.
std::string AsNobody(const std::function<std::string()>& action) {
    if (geteuid() != 0) return action();
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        const bool dropped =
            setgroups(0, nullptr) == 0 && setgid(Nobody) == 0 && setuid(Nobody) == 0;
        const std::string result = dropped ? action() : "cannot become nobody";
        [[maybe_unused]] const ssize_t n = write(out[1], result.data(), result.size());
        _exit(0);
    }
    close(out[1]);
    std::string result;
    char chunk[256];
    for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;) result.append(chunk, n);
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? result : "crashed";
}

// A folder of its own that nobody may enter, for the tests run as nobody.
struct SharedFolder : TempFolder {
    SharedFolder() { chmod(Path().c_str(), 0755); }
};

TEST(SafeFileWriter, CreatesAFileLikeAnyProgramWould) {
    TempFolder folder;
    const std::string name = folder.Path() + "/new.bmp";
    const mode_t mask = umask(022);
    WriteFileReplacing(name, New);
    umask(mask);
    EXPECT_EQ(ReadWholeFile(name), New);
    EXPECT_EQ(ModeOf(name), 0644u);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"new.bmp"});
}

TEST(SafeFileWriter, ReplacesAnExistingFileKeepingItsPermissionsOwnerAndGroup) {
    TempFolder folder;
    const std::string name = folder.Write("item.bmp", Old);
    chmod(name.c_str(), 0640);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(name.c_str(), 1234, 5678), 0);
    }
    const ino_t before = StatusOf(name).st_ino;
    WriteFileReplacing(name, New);
    EXPECT_EQ(ReadWholeFile(name), New);
    EXPECT_EQ(ModeOf(name), 0640u);
    // One name in a folder that takes files: replaced by a new file, never left half written.
    EXPECT_NE(StatusOf(name).st_ino, before);
    if (root) {
        EXPECT_EQ(StatusOf(name).st_uid, 1234u);
        EXPECT_EQ(StatusOf(name).st_gid, 5678u);
    }
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"item.bmp"});
}

// Where the process may not give a new file the old one's owner, the file is rewritten in place
// and keeps it: nobody writes root's group-writable picture.
TEST(SafeFileWriter, AFileOfAnotherOwnerKeepsItsOwner) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to hand the check to another user";
    SharedFolder folder;
    chmod(folder.Path().c_str(), 0777);
    const std::string name = folder.Write("item.bmp", Old);
    ASSERT_EQ(chown(name.c_str(), 0, Nobody), 0);
    chmod(name.c_str(), 0664);
    EXPECT_EQ(AsNobody([&] { return FailureOf([&] { WriteFileReplacing(name, New); }); }),
              "no failure");
    EXPECT_EQ(ReadWholeFile(name), New);
    EXPECT_EQ(StatusOf(name).st_uid, 0u);
    EXPECT_EQ(StatusOf(name).st_gid, Nobody);
    EXPECT_EQ(ModeOf(name), 0664u);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"item.bmp"});
}

TEST(SafeFileWriter, ALinkIsFollowedToItsTargetAndStaysALink) {
    struct Case {
        const char* name;
        std::string link;    // written to
        std::string target;  // what the link leads to, the last name of a chain
    };
    TempFolder folder;
    fs::create_directory(folder.Path() + "/pictures");
    const std::string target = folder.Write("pictures/item.bmp", Old);
    fs::create_symlink("pictures/item.bmp", folder.Path() + "/relative.bmp");
    fs::create_symlink(target, folder.Path() + "/absolute.bmp");
    fs::create_symlink("relative.bmp", folder.Path() + "/chain.bmp");
    fs::create_symlink("pictures/new.bmp", folder.Path() + "/dangling.bmp");
    const Case cases[] = {
        {"relative", folder.Path() + "/relative.bmp", target},
        {"absolute", folder.Path() + "/absolute.bmp", target},
        {"chain of links", folder.Path() + "/chain.bmp", target},
        {"link to no file yet", folder.Path() + "/dangling.bmp",
         folder.Path() + "/pictures/new.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("pictures/item.bmp", Old);
        WriteFileReplacing(c.link, New);
        EXPECT_TRUE(fs::is_symlink(c.link));
        EXPECT_EQ(ReadWholeFile(c.target), New);
        EXPECT_EQ(ReadWholeFile(c.link), New);
    }
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"absolute.bmp", "chain.bmp", "dangling.bmp",
                                                        "pictures", "relative.bmp"}));
}

// Each name sees the new content, longer or shorter than the old.
TEST(SafeFileWriter, EveryNameOfAHardLinkedFileSeesTheNewContent) {
    for (const auto& content : {New, Shorter}) {
        TempFolder folder;
        const std::string name = folder.Write("item.bmp", Old);
        const std::string other = folder.Path() + "/copy.bmp";
        ASSERT_EQ(link(name.c_str(), other.c_str()), 0);
        chmod(name.c_str(), 0640);
        WriteFileReplacing(name, content);
        EXPECT_EQ(ReadWholeFile(name), content);
        EXPECT_EQ(ReadWholeFile(other), content);
        EXPECT_EQ(StatusOf(name).st_ino, StatusOf(other).st_ino);
        EXPECT_EQ(ModeOf(name), 0640u);
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"copy.bmp", "item.bmp"}));
    }
}

// A writable file in a folder that takes no new files is rewritten in place: made immutable
// by root, and one that the user nobody may not write.
TEST(SafeFileWriter, AWritableFileInAFolderThatCannotBeWrittenIsRewrittenInPlace) {
    {
        TempFolder folder;
        const std::string name = folder.Write("item.bmp", Old);
        ReadOnlyFolder readOnly(folder.Path());
        if (!readOnly.Made()) GTEST_SKIP() << "cannot make a folder read-only here";
        EXPECT_EQ(FailureOf([&] { WriteFileReplacing(name, New); }), "no failure");
        EXPECT_EQ(ReadWholeFile(name), New);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"item.bmp"});
    }
    if (geteuid() != 0) return;
    SharedFolder folder;
    const std::string name = folder.Write("item.bmp", Old);
    ASSERT_EQ(chown(name.c_str(), Nobody, Nobody), 0);
    EXPECT_EQ(AsNobody([&] { return FailureOf([&] { WriteFileReplacing(name, Shorter); }); }),
              "no failure");
    EXPECT_EQ(ReadWholeFile(name), Shorter);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"item.bmp"});
}

TEST(SafeFileWriter, CannotCreateNamesTheFileAndTheSystemReason) {
    TempFolder folder;
    const std::string missing = folder.Path() + "/no such folder/item.bmp";
    const std::string sub = folder.Path() + "/item.bmp";
    ASSERT_EQ(mkdir(sub.c_str(), 0777), 0);
    const std::string loop = folder.Path() + "/loop.bmp";
    fs::create_symlink("loop.bmp", loop);
    const std::string pipe = folder.Path() + "/pipe.bmp";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::pair<std::string, std::string> cases[] = {
        {missing, "No such file or directory"},
        {sub, "Is a directory"},
        {loop, "Too many levels of symbolic links"},
        {pipe, "Invalid argument"},
    };
    for (const auto& [name, reason] : cases) {
        EXPECT_EQ(FailureOf([&name = name] { WriteFileReplacing(name, New); }),
                  "Cannot create file \"" + name + "\". " + reason);
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST(SafeFileWriter, AReadOnlyFileIsNotReplaced) {
    SharedFolder folder;
    chmod(folder.Path().c_str(), 0777);
    const std::string name = folder.Write("item.bmp", Old);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(name.c_str(), Nobody, Nobody), 0);
    }
    chmod(name.c_str(), 0444);
    EXPECT_EQ(AsNobody([&] { return FailureOf([&] { WriteFileReplacing(name, New); }); }),
              "Cannot create file \"" + name + "\". Permission denied");
    EXPECT_EQ(ReadWholeFile(name), Old);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"item.bmp"});
}

// How the file is replaced: by a new file beside it, or in place.
enum class Way { NewFile, OtherName, ReadOnlyFolder };

struct Placed {
    TempFolder folder;
    std::string name;
    std::optional<ReadOnlyFolder> readOnly;
    explicit Placed(Way way) : name(folder.Write("item.bmp", Old)) {
        if (way == Way::OtherName) link(name.c_str(), (folder.Path() + "/copy.bmp").c_str());
        if (way == Way::ReadOnlyFolder) readOnly.emplace(folder.Path());
    }
    bool Ready() const { return !readOnly || readOnly->Made(); }
};

const std::pair<const char*, Way> Ways[] = {{"new file", Way::NewFile},
                                            {"other name", Way::OtherName},
                                            {"read-only folder", Way::ReadOnlyFolder}};

const KeepOldInTrash Always = [](std::span<const std::uint8_t>, std::uint64_t) { return true; };

// The old content goes to the trash however the file is replaced, and stays there as it was:
// shared with a file that is replaced by a new one, copied from one rewritten in place (whose
// other names see the new content), taken from a link's target.
TEST(SafeFileWriter, TheOldContentGoesToTheTrashWhereAsked) {
    for (const auto& [way, how] : Ways) {
        SCOPED_TRACE(way);
        const PrivateDataHome dataHome;
        Placed placed(how);
        if (!placed.Ready()) continue;
        std::vector<std::uint8_t> seenHead;
        std::uint64_t seenSize = 0;
        WriteFileReplacing(placed.name, New,
                           [&](std::span<const std::uint8_t> head, std::uint64_t size) {
                               seenHead.assign(head.begin(), head.end());
                               seenSize = size;
                               return true;
                           });
        EXPECT_EQ(seenHead, Old);
        EXPECT_EQ(seenSize, Old.size());
        for (const std::string& name : placed.folder.Names()) {
            EXPECT_EQ(ReadWholeFile(placed.folder.Path() + "/" + name), New) << name;
        }
        ASSERT_EQ(dataHome.TrashedFiles(), std::vector<std::string>{"item.bmp"});
        EXPECT_EQ(ReadWholeFile(dataHome.Trash() + "/files/item.bmp"), Old);
        EXPECT_EQ(dataHome.TrashInfos(), std::vector<std::string>{"item.bmp.trashinfo"});
    }
    const PrivateDataHome dataHome;
    TempFolder folder;
    const std::string target = folder.Write("target.bmp", Old);
    fs::create_symlink("target.bmp", folder.Path() + "/link.bmp");
    WriteFileReplacing(folder.Path() + "/link.bmp", New, Always);
    EXPECT_EQ(ReadWholeFile(dataHome.Trash() + "/files/target.bmp"), Old);
    const auto info = ReadWholeFile(dataHome.Trash() + "/info/target.bmp.trashinfo");
    EXPECT_NE(std::string(info.begin(), info.end()).find("\nPath=" + target + "\n"),
              std::string::npos);
    // Not asked: nothing goes there.
    WriteFileReplacing(target, Old,
                       [](std::span<const std::uint8_t>, std::uint64_t) { return false; });
    EXPECT_EQ(dataHome.TrashedFiles().size(), 1u);
}

// Failures part way, injected: the old content stays byte for byte under every name, at its
// length, and no stray file remains.
TEST(SafeFileWriter, AFailedWriteLeavesTheOldFileAndNoStrayFile) {
    const std::pair<const char*, FileWriteCalls> failures[] = {
        {"disk full",
         {[](int, const void*, std::size_t) -> ssize_t {
              errno = ENOSPC;
              return -1;
          },
          ::fsync}},
        {"write stops",
         {[](int fd, const void* data, std::size_t size) -> ssize_t {
              return size > 100 ? ::write(fd, data, 100) : 0;
          },
          ::fsync}},
        {"sync fails",
         {::write,
          [](int) {
              errno = EIO;
              return -1;
          }}},
    };
    const PrivateDataHome dataHome;
    for (const auto& [way, how] : Ways) {
        for (const auto& [what, calls] : failures) {
            SCOPED_TRACE(std::string(way) + ", " + what);
            Placed placed(how);
            if (!placed.Ready()) continue;
            const auto names = placed.folder.Names();
            EXPECT_EQ(FailureOf([&placed, &calls = calls] {
                          WriteFileReplacing(placed.name, New, Always, calls);
                      }),
                      "Stream write error");
            for (const std::string& name : names) {
                EXPECT_EQ(ReadWholeFile(placed.folder.Path() + "/" + name), Old) << name;
            }
            EXPECT_EQ(placed.folder.Names(), names);
            // The trash gives back what it was handed for a replacement that did not happen.
            EXPECT_TRUE(dataHome.TrashedFiles().empty());
            EXPECT_TRUE(dataHome.TrashInfos().empty());
        }
    }
}

// A real full disk: a 64 KiB file system, where mounting one is allowed. Rewriting in place
// takes the room before it overwrites anything.
TEST(SafeFileWriter, ARealFullDiskLeavesTheOldFile) {
    for (const auto& [way, how] : Ways) {
        SCOPED_TRACE(way);
        TempFolder mountPoint;
        if (mount("tmpfs", mountPoint.Path().c_str(), "tmpfs", 0, "size=64k") != 0) {
            GTEST_SKIP() << "cannot mount a small file system here";
        }
        std::string message;
        std::vector<std::uint8_t> kept;
        std::vector<std::string> names;
        bool placed = true;
        {
            const std::string name = mountPoint.Write("item.bmp", Old);
            if (how == Way::OtherName)
                link(name.c_str(), (mountPoint.Path() + "/copy.bmp").c_str());
            std::optional<ReadOnlyFolder> readOnly;
            if (how == Way::ReadOnlyFolder) placed = readOnly.emplace(mountPoint.Path()).Made();
            const std::vector<std::uint8_t> large(256 << 10, 0xCD);
            message = FailureOf([&] { WriteFileReplacing(name, large); });
            kept = ReadWholeFile(name);
            names = mountPoint.Names();
        }
        umount(mountPoint.Path().c_str());
        if (!placed) continue;
        EXPECT_EQ(message, "Stream write error");
        EXPECT_EQ(kept, Old);
        EXPECT_EQ(names.size(), how == Way::OtherName ? 2u : 1u);
    }
}

}  // namespace
