// Reading an item file that another program saves during the read: the read counts only when
// the file stayed the same throughout, and is made again otherwise.

#include "files/codec/stable_item_read.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "bitmap_fixture.h"
#include "raster/exceptions.h"

namespace {

// An icon file's content (longer than a bitmap's headers, which every read takes first) whose
// second byte tells which save it is.
std::vector<std::uint8_t> Version(std::uint8_t version, std::size_t size = 80) {
    std::vector<std::uint8_t> bytes(size, 0x11);
    bytes[0] = 0;
    bytes[1] = version;
    return bytes;
}

// Decodes the version into a 1x1 picture of that colour, after running the next of its saves
// as if another program saved the file while it was being read.
struct SavingDecoder {
    std::vector<std::function<void()>>* saves;
    int* calls;
    void operator()(std::span<const std::uint8_t> content, TBitmap32& into) const {
        if (static_cast<std::size_t>(*calls) < saves->size()) (*saves)[*calls]();
        ++*calls;
        if (content[1] == 0xEE) throw EInvalidGraphic("Icon image is not valid");
        into.SetSize(1, 1);
        into.Bits()[0] = content[1];
    }
};

class StableItemReadTest : public ::testing::Test {
  protected:
    StableItemRead Read(int tries = 3) {
        return ReadStableItemFile(item, {SavingDecoder{&saves, &calls}, {}, {}}, tries);
    }
    void RenameOver(std::uint8_t version) {
        const std::string fresh = folder.Write("fresh.ico", Version(version));
        std::filesystem::rename(fresh, item);
    }

    TempFolder folder;
    std::string item = folder.Write("item.ico", Version(1));
    std::vector<std::function<void()>> saves;
    int calls = 0;
};

TEST_F(StableItemReadTest, AFileLeftAloneIsReadOnceWithTheIdentityOfWhatWasRead) {
    const StableItemRead read = Read();
    EXPECT_EQ(read.Picture.Pixel(0, 0), 1u);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(IdentityOfName(item), read.Identity);
}

TEST_F(StableItemReadTest, ASaveDuringTheReadIsReadAgainWhicheverWayItWasSaved) {
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"rewritten in place", [&] { folder.Write("item.ico", Version(2, 100)); }},
        {"renamed over", [&] { RenameOver(2); }},
    };
    for (const auto& [way, save] : ways) {
        folder.Write("item.ico", Version(1));
        saves = {save};
        calls = 0;
        const StableItemRead read = Read();
        EXPECT_EQ(read.Picture.Pixel(0, 0), 2u) << way;
        EXPECT_EQ(calls, 2) << way;
        EXPECT_EQ(IdentityOfName(item), read.Identity) << way;
    }
}

TEST_F(StableItemReadTest, AFailureOnAFileBeingSavedIsTriedAgainButNotOnAFileLeftAlone) {
    folder.Write("item.ico", Version(0xEE));
    saves = {[&] { RenameOver(3); }};
    EXPECT_EQ(Read().Picture.Pixel(0, 0), 3u);
    EXPECT_EQ(calls, 2);

    folder.Write("item.ico", Version(0xEE));
    saves.clear();
    calls = 0;
    EXPECT_EQ(FailureOf([&] { Read(); }), "Icon image is not valid");
    EXPECT_EQ(calls, 1);
}

TEST_F(StableItemReadTest, AFileSavedDuringEveryTryFailsWithAReadErrorOrWithTheLastFailure) {
    saves = {[&] { RenameOver(2); }, [&] { RenameOver(3); }};
    EXPECT_EQ(FailureOf([&] { Read(2); }), "Stream read error");
    EXPECT_EQ(calls, 2);

    saves = {[&] { RenameOver(0xEE); }, [&] { RenameOver(0xEE); }};
    calls = 0;
    folder.Write("item.ico", Version(0xEE));
    EXPECT_EQ(FailureOf([&] { Read(2); }), "Icon image is not valid");
    EXPECT_EQ(calls, 2);
}

TEST_F(StableItemReadTest, AMissingFileFailsAtOnceAsAnyReadDoes) {
    std::filesystem::remove(item);
    EXPECT_EQ(FailureOf([&] { Read(); }).rfind("Cannot open file \"" + item + "\". ", 0), 0u);
}

}  // namespace
