// Replacing a file: the new content whole, or the old file untouched and nothing left behind.

#include "files/codec/safe_file_writer.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "bitmap_fixture.h"
#include "raster/exceptions.h"

namespace {

const std::vector<std::uint8_t> Old = {'o', 'l', 'd'};
// At 5000 bytes, the new content is longer than Old and needs many 100-byte writes, so a partial
// replacement could not pass for either file.
const std::vector<std::uint8_t> New(5000, 0xAB);

mode_t ModeOf(const std::string& name) {
    struct stat s {};
    stat(name.c_str(), &s);
    // Keeps the permission, setuid, setgid and sticky bits and drops the file type. If stat fails,
    // s stays zeroed and the result is 0.
    return s.st_mode & 07777;
}

TEST(SafeFileWriter, CreatesAFileLikeAnyProgramWould) {
    TempFolder folder;
    const std::string name = folder.Path() + "/new.bmp";
    // A fixed umask of 022 makes the expected 0644 independent of the runner's own mask. The old
    // mask is restored straight after the write.
    const mode_t mask = umask(022);
    WriteFileReplacing(name, New);
    umask(mask);
    EXPECT_EQ(ReadWholeFile(name), New);
    EXPECT_EQ(ModeOf(name), 0644u);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"new.bmp"});
}

TEST(SafeFileWriter, ReplacesAnExistingFileKeepingItsPermissions) {
    TempFolder folder;
    const std::string name = folder.Write("item.bmp", Old);
    // 0640 differs from what umask 022 would give a new file, so only a carried-over mode can pass
    // the check below.
    chmod(name.c_str(), 0640);
    WriteFileReplacing(name, New);
    EXPECT_EQ(ReadWholeFile(name), New);
    EXPECT_EQ(ModeOf(name), 0640u);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"item.bmp"});
}

TEST(SafeFileWriter, CannotCreateNamesTheFileAndTheSystemReason) {
    TempFolder folder;
    const std::string missing = folder.Path() + "/no such folder/item.bmp";
    // The message names the full path followed by the system's text for the errno.
    EXPECT_EQ(FailureOf([&] { WriteFileReplacing(missing, New); }),
              "Cannot create file \"" + missing + "\". No such file or directory");
    const std::string sub = folder.Path() + "/item.bmp";
    ASSERT_EQ(mkdir(sub.c_str(), 0777), 0);
    EXPECT_EQ(FailureOf([&] { WriteFileReplacing(sub, New); }),
              "Cannot create file \"" + sub + "\". Is a directory");
}

// Failures part way, injected: the old file stays byte for byte, no temporary remains.
TEST(SafeFileWriter, AFailedWriteLeavesTheOldFileAndNoStrayFile) {
    // Each entry replaces one of the two calls the writer makes, write first and sync second,
    // while keeping the real function for the other.
    const std::pair<const char*, FileWriteCalls> failures[] = {
        {"disk full",
         {[](int, const void*, std::size_t) -> ssize_t {
              errno = ENOSPC;
              return -1;
          },
          ::fsync}},
        {"write stops",
         {[](int fd, const void* data, std::size_t size) -> ssize_t {
              // If the writer keeps calling after short writes, 5000 bytes go out 100 at a time
              // until 100 remain, and then the call reports no progress by returning 0.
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
    for (const auto& [what, calls] : failures) {
        SCOPED_TRACE(what);
        // Each case starts in a fresh folder, so a stray file from one case cannot hide or cause a
        // failure in the next.
        TempFolder folder;
        const std::string name = folder.Write("item.bmp", Old);
        EXPECT_EQ(FailureOf([&] { WriteFileReplacing(name, New, calls); }), "Stream write error");
        EXPECT_EQ(ReadWholeFile(name), Old);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"item.bmp"});
    }
}

// Permission bits do not stop root: an immutable folder does.
bool MakeReadOnly(const std::string& folder) {
    if (geteuid() != 0) return chmod(folder.c_str(), 0555) == 0;
    // The file attribute is set through chattr. A file system without immutable attributes makes
    // it fail, and the test then skips.
    return std::system(("chattr +i '" + folder + "' 2>/dev/null").c_str()) == 0;
}
void MakeWritable(const std::string& folder) {
    // Immutability is cleared before chmod, since chmod on an immutable folder would fail and the
    // folder could not be removed.
    if (geteuid() == 0) std::system(("chattr -i '" + folder + "' 2>/dev/null").c_str());
    chmod(folder.c_str(), 0755);
}

TEST(SafeFileWriter, AReadOnlyFolderKeepsItsFile) {
    TempFolder folder;
    const std::string name = folder.Write("item.bmp", Old);
    if (!MakeReadOnly(folder.Path())) GTEST_SKIP() << "cannot make a folder read-only here";
    const std::string message = FailureOf([&] { WriteFileReplacing(name, New); });
    // Write access is restored before any check, so the folder's cleanup can remove it.
    MakeWritable(folder.Path());
    // This is a starts-with check: only the prefix is fixed, because the system's reason differs
    // between the chmod and immutable cases.
    EXPECT_EQ(message.rfind("Cannot create file \"" + name + "\". ", 0), 0u) << message;
    EXPECT_EQ(ReadWholeFile(name), Old);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"item.bmp"});
}

TEST(SafeFileWriter, AReadOnlyFileIsNotReplaced) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
    TempFolder folder;
    const std::string name = folder.Write("item.bmp", Old);
    chmod(name.c_str(), 0444);
    EXPECT_EQ(FailureOf([&] { WriteFileReplacing(name, New); }),
              "Cannot create file \"" + name + "\". Permission denied");
    EXPECT_EQ(ReadWholeFile(name), Old);
}

// A real full disk: a 64 KiB file system, where mounting one is allowed.
TEST(SafeFileWriter, ARealFullDiskLeavesTheOldFile) {
    TempFolder folder;
    // Mounting needs privileges that most test runs lack. Without them the test skips rather than
    // fails.
    if (mount("tmpfs", folder.Path().c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a small file system here";
    }
    const std::string name = folder.Write("item.bmp", Old);
    // At 256 KiB, the content is four times the 64 KiB file system, so the write cannot fit.
    const std::vector<std::uint8_t> large(256 << 10, 0xCD);
    const std::string message = FailureOf([&] { WriteFileReplacing(name, large); });
    // Results are read before unmounting, because once the small file system is unmounted its
    // files are gone from the folder.
    const auto kept = ReadWholeFile(name);
    const auto names = folder.Names();
    umount(folder.Path().c_str());
    EXPECT_EQ(message, "Stream write error");
    EXPECT_EQ(kept, Old);
    EXPECT_EQ(names, std::vector<std::string>{"item.bmp"});
}

}  // namespace
