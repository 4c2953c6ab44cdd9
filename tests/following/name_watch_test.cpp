// Which changes the watch on a file name notices: every way a program saves the file, under
// symbolic and hard links, and nothing of the other files beside it.

#include "following/name_watch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "codec/bitmap_fixture.h"

namespace {

void WriteText(const std::string& fileName, const std::string& text, int flags = O_TRUNC) {
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | flags, 0644);
    ASSERT_GE(fd, 0) << fileName;
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fd);
}

class NameWatchTest : public ::testing::Test {
  protected:
    std::string Item() const { return folder.Path() + "/item.bmp"; }
    std::string InFolder(const std::string& name) const { return folder.Path() + "/" + name; }

    TempFolder folder;
    NameWatch watch;
};

TEST_F(NameWatchTest, NoticesEverySaveInTurnAndNothingElseBeside) {
    WriteText(Item(), "first");
    ASSERT_GE(watch.Fd(), 0);
    watch.Watch(Item());
    std::filesystem::create_directory(InFolder("elsewhere"));
    // In turn on the same watch: each way must still be noticed after the ways before it have
    // put another file under the name.
    const std::pair<const char*, std::function<void()>> saves[] = {
        {"rewritten in place", [&] { WriteText(Item(), "second"); }},
        {"renamed over",
         [&] {
             WriteText(InFolder(".item.bmp.new"), "third");
             std::filesystem::rename(InFolder(".item.bmp.new"), Item());
         }},
        {"written under another name (a hard link in another folder)",
         [&] {
             std::filesystem::create_hard_link(Item(), InFolder("elsewhere/alias.bmp"));
             WriteText(InFolder("elsewhere/alias.bmp"), "fourth");
         }},
        {"deleted and created again",
         [&] {
             std::filesystem::remove(Item());
             WriteText(Item(), "fifth");
         }},
        {"overwritten without truncating", [&] { WriteText(Item(), "FIF", 0); }},
        {"appended to", [&] { WriteText(Item(), "th", O_APPEND); }},
        {"renamed away", [&] { std::filesystem::rename(Item(), InFolder("item.bmp~")); }},
        {"created again", [&] { WriteText(Item(), "sixth"); }},
    };
    for (const auto& [way, save] : saves) {
        WriteText(InFolder("other.bmp"), way);
        EXPECT_FALSE(watch.ReadChanges()) << "another file, before: " << way;
        save();
        EXPECT_TRUE(watch.ReadChanges()) << way;
        EXPECT_FALSE(watch.WriteUnderWay()) << way;
    }
}

TEST_F(NameWatchTest, FollowsTheFileASymbolicLinkLeadsToInAnotherFolder) {
    std::filesystem::create_directory(InFolder("real"));
    const std::string target = InFolder("real/item.bmp");
    WriteText(target, "first");
    std::filesystem::create_symlink(target, Item());
    watch.Watch(Item());
    const std::pair<const char*, std::function<void()>> saves[] = {
        {"target renamed over in its folder",
         [&] {
             WriteText(InFolder("real/new"), "second");
             std::filesystem::rename(InFolder("real/new"), target);
         }},
        {"target deleted", [&] { std::filesystem::remove(target); }},
        {"target created again", [&] { WriteText(target, "third"); }},
        {"target written in place", [&] { WriteText(target, "fourth"); }},
        {"link pointed elsewhere",
         [&] {
             WriteText(InFolder("other.bmp"), "fifth");
             std::filesystem::remove(Item());
             std::filesystem::create_symlink(InFolder("other.bmp"), Item());
         }},
        {"new target written in place", [&] { WriteText(InFolder("other.bmp"), "sixth"); }},
    };
    for (const auto& [way, save] : saves) {
        save();
        EXPECT_TRUE(watch.ReadChanges()) << way;
    }
    WriteText(target, "no longer the item");
    EXPECT_FALSE(watch.ReadChanges());
}

TEST_F(NameWatchTest, AWriteIsUnderWayUntilTheWriterClosesTheFile) {
    WriteText(Item(), "first");
    watch.Watch(Item());
    const int fd = ::open(Item().c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "half", 4), 4);
    EXPECT_TRUE(watch.ReadChanges());
    EXPECT_TRUE(watch.WriteUnderWay());
    ASSERT_EQ(::write(fd, " and the rest", 13), 13);
    ::close(fd);
    EXPECT_TRUE(watch.ReadChanges());
    EXPECT_FALSE(watch.WriteUnderWay());

    // Reading the file is no change.
    EXPECT_EQ(ReadWholeFile(Item()).size(), 17u);
    EXPECT_FALSE(watch.ReadChanges());
}

TEST_F(NameWatchTest, AMissingNameIsNoticedWhenCreatedAndAClearedWatchNoticesNothing) {
    watch.Watch(Item());
    EXPECT_FALSE(watch.ReadChanges());
    WriteText(Item(), "made");
    EXPECT_TRUE(watch.ReadChanges());

    watch.Clear();
    WriteText(Item(), "again");
    EXPECT_FALSE(watch.ReadChanges());
}

}  // namespace
