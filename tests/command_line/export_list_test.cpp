// The export list's lines: fields, quotes, comments, names relative to the list, and the lines
// that are no export.

#include "command_line/export_list.h"

#include <gtest/gtest.h>

namespace {

TEST(ExportListTest, ReadsExportsAndSkipsCommentsAndBlankLines) {
    const std::string text =
        "# helmets\n"
        "\n"
        "   \t\n"
        "helm.bmp 5 -3 out/helm.bmp\n"
        "  \"cloak 2.bmp\"\t-300 300 \"out/a \\\"b\\\" \\\\c.bmp\"   # a note\n"
        "/abs/sword.ico 0 0 /abs/out.bmp transparent\r\n"
        "   # indented comment\n"
        "last.bmp 1 2 last-out.bmp";
    const std::vector<ExportListLine> lines = ParseExportList(text, "items");
    ASSERT_EQ(lines.size(), 4u);
    const struct {
        int number;
        ExportRequest request;
    } expected[] = {
        {4, {"items/helm.bmp", 5, -3, "items/out/helm.bmp"}},
        {5, {"items/cloak 2.bmp", -300, 300, "items/out/a \"b\" \\c.bmp"}},
        {6, {"/abs/sword.ico", 0, 0, "/abs/out.bmp", true}},
        {8, {"items/last.bmp", 1, 2, "items/last-out.bmp"}},
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].Error, "");
        EXPECT_EQ(lines[i].Number, expected[i].number);
        EXPECT_EQ(lines[i].Request.Item, expected[i].request.Item);
        EXPECT_EQ(lines[i].Request.OffsetX, expected[i].request.OffsetX);
        EXPECT_EQ(lines[i].Request.OffsetY, expected[i].request.OffsetY);
        EXPECT_EQ(lines[i].Request.Output, expected[i].request.Output);
        EXPECT_EQ(lines[i].Request.Transparent, expected[i].request.Transparent);
    }
    // A list in the current folder keeps the names as written.
    EXPECT_EQ(ParseExportList("a.bmp 0 0 b.bmp", "")[0].Request.Item, "a.bmp");
}

TEST(ExportListTest, LinesThatAreNoExportSayWhy) {
    const std::string text =
        "a.bmp 0 0\n"
        "a.bmp 0 0 b.bmp transparent c\n"
        "\"a.bmp 0 0 b.bmp\n"
        "a.bmp 301 0 b.bmp\n"
        "a.bmp 0 x b.bmp\n"
        "a.bmp 0 0 b.bmp c.bmp\n"
        "a.bmp 0 0 b.bmp Transparent\n";
    const std::vector<ExportListLine> lines = ParseExportList(text, "");
    ASSERT_EQ(lines.size(), 7u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i].Number, i + 1);
        EXPECT_EQ(lines[i].Error, "expected ITEM X Y OUTPUT [transparent]");
    }
    for (int i = 3; i < 5; ++i) {
        EXPECT_EQ(lines[i].Error, "X and Y must be whole numbers from -300 to 300");
    }
    for (int i = 5; i < 7; ++i) {
        EXPECT_EQ(lines[i].Error, "the field after OUTPUT may only be 'transparent'");
    }
}

}  // namespace
