// Many failing loads and failed exports in a row: each shows its message, none changes the
// item, and (under the leak checker registered in CMakeLists.txt) none leaks.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "item_fixture.h"

class RepeatedFailuresTest : public ItemTest {};

TEST_F(RepeatedFailuresTest, AHundredFailedLoadsAndExportsLoseNothing) {
    Load(Write("item.bmp", Pattern(40, 30)));
    form->TrackBar->SetPosition(100);
    MoveItem(7, -3);
    const ItemState before = StateOf(*form);

    std::vector<std::uint8_t> truncated = ItemFileBytes(Pattern(40, 30));
    truncated.resize(truncated.size() / 2);
    std::vector<std::uint8_t> huge = ItemFileBytes(Pattern(2, 2));
    huge[18] = huge[19] = huge[20] = 0x7F;  // width 0x7F7F7F..., far past any limit
    const std::vector<std::string> failingFiles = {
        Folder.Write("truncated.bmp", truncated),
        Folder.Write("huge.bmp", huge),
        Folder.Write("picture.png", truncated),
        Folder.Write("not-a-bitmap.bmp", std::vector<std::uint8_t>(100, 'x')),
    };
    const std::string unwritable = Folder.Path() + "/missing/out.bmp";

    for (int round = 0; round < 100; ++round) {
        Errors.clear();
        AcceptNextDialog(failingFiles[round % failingFiles.size()]);
        Click(form->btnLoad);
        AcceptNextDialog(unwritable);
        Click(form->btnSave);
        ASSERT_EQ(Errors.size(), 2u) << "round " << round;
        // Every failed load names its file; put the item's name back as the next export
        // would propose it, so the state compares whole.
        form->oPicture->SetFileName(before.FileName);
        ASSERT_EQ(StateOf(*form), before) << "round " << round;
    }
    EXPECT_FALSE(std::filesystem::exists(Folder.Path() + "/missing"));
}
