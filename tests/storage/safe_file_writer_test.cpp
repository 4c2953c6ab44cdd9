// Replacing a file where users keep it: behind links, under several names, in folders they
// cannot write, owned by others; the new content whole, or the old one as it was.

#include "files/storage/safe_file_writer.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "raster/exceptions.h"
#include "storage/storage_fixture.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::uint8_t> Old = {'o', 'l', 'd', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
const std::vector<std::uint8_t> New(5000, 0xAB);
const std::vector<std::uint8_t> Shorter = {'n', 'e', 'w'};

mode_t ModeOf(const std::string& name) {
    return StatusOf(name).st_mode & 07777;
}

std::string Attribute(const std::string& name, const char* attribute) {
    char value[256];
    const ssize_t n = getxattr(name.c_str(), attribute, value, sizeof value);
    return n < 0 ? std::string("none") : std::string(value, static_cast<std::size_t>(n));
}

// An access control list that gives user 1234 read and write: owner rw, 1234 rw, group r,
// mask rw, others none; in the layout the system takes it in.
std::string AccessControlList() {
    const auto entry = [](std::uint16_t tag, std::uint16_t permissions, std::uint32_t id) {
        std::string bytes(8, '\0');
        for (int i = 0; i < 2; ++i) bytes[i] = static_cast<char>(tag >> (8 * i));
        for (int i = 0; i < 2; ++i) bytes[2 + i] = static_cast<char>(permissions >> (8 * i));
        for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<char>(id >> (8 * i));
        return bytes;
    };
    return std::string{2, 0, 0, 0} + entry(0x01, 6, ~0u) + entry(0x02, 6, 1234) +
           entry(0x04, 4, ~0u) + entry(0x10, 6, ~0u) + entry(0x20, 0, ~0u);
}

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

// Everything a copy that keeps everything would keep: permission bits, owner, group, extended
// attributes and the access control list.
TEST(SafeFileWriter, ReplacesAnExistingFileKeepingWhatACopyWouldKeep) {
    TempFolder folder;
    const std::string name = folder.Write("item.bmp", Old);
    chmod(name.c_str(), 0640);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(name.c_str(), 1234, 5678), 0);
    }
    const std::string origin = "https://example.org/helm.bmp";
    const bool attributes =
        setxattr(name.c_str(), "user.xdg.origin.url", origin.data(), origin.size(), 0) == 0;
    const std::string list = AccessControlList();
    const bool listed =
        setxattr(name.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) == 0;
    const ino_t before = StatusOf(name).st_ino;
    WriteFileReplacing(name, New);
    EXPECT_EQ(ReadWholeFile(name), New);
    // The list's mask is the group's bits.
    EXPECT_EQ(ModeOf(name), listed ? 0660u : 0640u);
    // One name in a folder that takes files: replaced by a new file, never left half written.
    EXPECT_NE(StatusOf(name).st_ino, before);
    if (root) {
        EXPECT_EQ(StatusOf(name).st_uid, 1234u);
        EXPECT_EQ(StatusOf(name).st_gid, 5678u);
    }
    if (attributes) {
        EXPECT_EQ(Attribute(name, "user.xdg.origin.url"), origin);
    }
    if (listed) {
        EXPECT_EQ(Attribute(name, "system.posix_acl_access"), list);
    }
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"item.bmp"});
}

// A new file takes no access control list from its folder that the old file did not have.
TEST(SafeFileWriter, AFolderDefaultListDoesNotReachAReplacedFile) {
    TempFolder folder;
    const std::string name = folder.Write("item.bmp", Old);
    chmod(name.c_str(), 0600);
    const std::string list = AccessControlList();
    if (setxattr(folder.Path().c_str(), "system.posix_acl_default", list.data(), list.size(), 0) !=
        0) {
        GTEST_SKIP() << "no access control lists here";
    }
    WriteFileReplacing(name, New);
    EXPECT_EQ(Attribute(name, "system.posix_acl_access"), "none");
    EXPECT_EQ(ModeOf(name), 0600u);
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

TEST(SafeFileWriter, EveryNameOfAHardLinkedFileSeesTheNewContent) {
    TempFolder folder;
    const std::string name = folder.Write("item.bmp", Old);
    const std::string other = folder.Path() + "/copy.bmp";
    ASSERT_EQ(link(name.c_str(), other.c_str()), 0);
    chmod(name.c_str(), 0640);
    WriteFileReplacing(name, New);
    EXPECT_EQ(ReadWholeFile(name), New);
    EXPECT_EQ(ReadWholeFile(other), New);
    EXPECT_EQ(StatusOf(name).st_ino, StatusOf(other).st_ino);
    EXPECT_EQ(ModeOf(name), 0640u);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"copy.bmp", "item.bmp"}));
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
    EXPECT_EQ(AsNobody([&] { return FailureOf([&] { WriteFileReplacing(name, New); }); }),
              "no failure");
    EXPECT_EQ(ReadWholeFile(name), New);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"item.bmp"});
}

// Rewriting a longer file in place takes two steps (the content, then the length), between
// which the file is neither: such a file is refused, and says why.
TEST(SafeFileWriter, AFileLongerThanTheNewContentIsNotRewrittenInPlace) {
    const std::pair<Way, std::string> cases[] = {
        {Way::OtherName,
         "It has other names (hard links), and only a file no longer than the new one can be "
         "rewritten in place safely"},
        {Way::ReadOnlyFolder, geteuid() == 0 ? "Operation not permitted" : "Permission denied"},
    };
    for (const auto& [how, reason] : cases) {
        Placed placed(how, Old);
        if (!placed.Ready()) continue;
        const auto names = placed.folder.Names();
        EXPECT_EQ(FailureOf([&] { WriteFileReplacing(placed.name, Shorter); }),
                  "Cannot create file \"" + placed.name + "\". " + reason);
        for (const std::string& name : names) {
            EXPECT_EQ(ReadWholeFile(placed.folder.Path() + "/" + name), Old) << name;
        }
        EXPECT_EQ(placed.folder.Names(), names);
    }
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

// Failures part way, injected: the old content stays byte for byte under every name, at its
// length, and no stray file remains. Where the file was touched before the failure (rewritten
// in place, then put back), its copy in the trash stays, complete.
TEST(SafeFileWriter, AFailedWriteLeavesTheOldFileAndNoStrayFile) {
    const struct {
        const char* what;
        FileWriteCalls calls;
        bool touches;
    } failures[] = {
        {"disk full",
         {[](int, const void*, std::size_t) -> ssize_t {
              errno = ENOSPC;
              return -1;
          },
          ::fsync},
         false},
        {"write stops",
         {[](int fd, const void* data, std::size_t size) -> ssize_t {
              return size > 100 ? ::write(fd, data, 100) : 0;
          },
          ::fsync},
         true},
        {"sync fails",
         {::write,
          [](int) {
              errno = EIO;
              return -1;
          }},
         true},
    };
    for (const auto& [way, how] : Ways) {
        for (const auto& failure : failures) {
            SCOPED_TRACE(std::string(way) + ", " + failure.what);
            const PrivateDataHome dataHome;
            Placed placed(how, Old);
            if (!placed.Ready()) continue;
            const auto names = placed.folder.Names();
            EXPECT_EQ(FailureOf([&] {
                          WriteFileReplacing(placed.name, New, TrashRule::KeepAll(), failure.calls);
                      }),
                      "Stream write error");
            for (const std::string& name : names) {
                EXPECT_EQ(ReadWholeFile(placed.folder.Path() + "/" + name), Old) << name;
            }
            EXPECT_EQ(placed.folder.Names(), names);
            const TrashContent trash = ContentOf(dataHome);
            EXPECT_TRUE(trash.matched);
            const bool kept = failure.touches && how != Way::NewFile;
            EXPECT_EQ(trash.files, kept ? Contents{Old} : Contents{});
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
