// The export list's lines: fields, quotes, comments, names relative to the list, and the lines
// that are no export.

#include "command_line/export_list.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

// Each line as "NUMBER ITEM", or "NUMBER ! ERROR" for a line that is no export.
std::vector<std::string> Summary(const std::vector<ExportListLine>& lines) {
    std::vector<std::string> summary;
    for (const ExportListLine& line : lines) {
        // An errored line shows its error in place of an item, so one comparison checks both
        // outcomes and their line numbers.
        summary.push_back(std::to_string(line.Number) + " " +
                          (line.Error.empty() ? line.Request.Item : "! " + line.Error));
    }
    return summary;
}

TEST(ExportListTest, ReadsExportsAndSkipsCommentsAndBlankLines) {
    // In order: a comment, an empty line and a whitespace-only line are skipped; then a plain
    // export; a quoted name, a tab separator, escaped quotes and backslash, and a trailing
    // comment; an absolute path with the transparent field and CRLF; an indented comment; and a
    // last line with no newline.
    const std::string text =
        "# helmets\n"
        "\n"
        "   \t\n"
        "helm.bmp 5 -3 out/helm.bmp\n"
        "  \"cloak 2.bmp\"\t-300 300 \"out/a \\\"b\\\" \\\\c.bmp\"   # a note\n"
        "/abs/sword.ico 0 0 /abs/out.bmp transparent\r\n"
        "   # indented comment\n"
        "last.bmp 1 2 last-out.bmp";
    // "items" is put in front of relative names only; absolute names stay as written.
    const std::vector<ExportListLine> lines = ParseExportList(text, "items");
    // Only the 4 exports yield entries, yet each keeps its own line number among the 8 lines.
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
        EXPECT_EQ(lines[i].Error, "expected ITEM X Y OUTPUT [transparent].");
    }
    for (int i = 3; i < 5; ++i) {
        EXPECT_EQ(lines[i].Error, "X and Y must be whole numbers from -300 to 300.");
    }
    for (int i = 5; i < 7; ++i) {
        EXPECT_EQ(lines[i].Error, "the field after OUTPUT may only be 'transparent'.");
    }
}

// What editors and other systems put in text files: a byte-order mark, the three line ends,
// and bytes no name can hold.
TEST(ExportListTest, ByteOrderMarksLineEndsAndNulBytes) {
    // A byte-order mark is dropped only at the very start. CR, LF and CR LF each end one line, so
    // "\r\n\r\n\r" makes three lines. A CR inside quotes still ends the line, leaving `b"` as a
    // name. A NUL anywhere, even in a comment, makes its line an error while the following lines
    // still parse.
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "a.bmp 0 0 o.bmp\nb.bmp 0 0 o.bmp",
         {"1 a.bmp", "2 b.bmp"}},
        {"byte-order mark before a comment", "\xEF\xBB\xBF# c\na.bmp 0 0 o.bmp", {"2 a.bmp"}},
        {"a mark elsewhere is part of the name",
         "a.bmp 0 0 o.bmp\n\xEF\xBB\xBF"
         "b.bmp 0 0 o.bmp",
         {"1 a.bmp",
          "2 \xEF\xBB\xBF"
          "b.bmp"}},
        {"CR alone", "a.bmp 0 0 o.bmp\rb.bmp 0 0 o.bmp\r", {"1 a.bmp", "2 b.bmp"}},
        {"CR LF is one end", "a.bmp 0 0 o.bmp\r\n\r\nb.bmp 0 0 o.bmp", {"1 a.bmp", "3 b.bmp"}},
        {"every end mixed", "\r\n\r\n\ra.bmp 0 0 o.bmp\n\r", {"4 a.bmp"}},
        {"CR inside quotes ends the line",
         "\"a\rb\" 0 0 o.bmp",
         {"1 ! expected ITEM X Y OUTPUT [transparent].", "2 b\""}},
        {"NUL in a name",
         "a\0.bmp 0 0 o.bmp\nb.bmp 0 0 o.bmp"s,
         {"1 ! the line holds a NUL byte.", "2 b.bmp"}},
        {"NUL in a comment", "a.bmp 0 0 o.bmp # \0"s, {"1 ! the line holds a NUL byte."}},
        {"NUL alone", "\n\0\n"s, {"2 ! the line holds a NUL byte."}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Summary(ParseExportList(c.text, "")), c.lines) << c.what;
    }
}

}  // namespace
