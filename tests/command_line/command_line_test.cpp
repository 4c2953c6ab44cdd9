// The arguments: which action they ask for, with what, and which make no sense.

#include "command_line/command_line.h"

#include <gtest/gtest.h>

#include "version.h"

namespace {

using Action = CommandLine::Action;

CommandLine Parse(std::vector<std::string> arguments) {
    // Supplies argv[0], so each case lists only the real arguments.
    arguments.insert(arguments.begin(), "quillmere");
    return ParseCommandLine(arguments);
}

std::string Joined(const std::vector<std::string>& arguments) {
    std::string text;
    // Brackets around each argument make spaces and empty arguments visible in failure messages.
    for (const std::string& argument : arguments) text += "[" + argument + "]";
    return text;
}

TEST(CommandLineTest, WindowWithAtMostOneFile) {
    EXPECT_EQ(Parse({}).What, Action::Window);
    EXPECT_EQ(Parse({}).ItemFile, "");
    const struct {
        std::vector<std::string> arguments;
        std::string file;
    } cases[] = {
        {{"item.bmp"}, "item.bmp"},
        {{"/abs/dir/item one.bmp"}, "/abs/dir/item one.bmp"},
        {{"--", "-dash.bmp"}, "-dash.bmp"},
        {{"-"}, "-"},
    };
    for (const auto& c : cases) {
        const CommandLine command = Parse(c.arguments);
        EXPECT_EQ(command.What, Action::Window) << Joined(c.arguments);
        EXPECT_EQ(command.ItemFile, c.file) << Joined(c.arguments);
    }
}

TEST(CommandLineTest, HelpAndVersionWinWhereverTheyStand) {
    // Help wins even after a file name or inside an export-list command that would otherwise be
    // complete.
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--help"}, {"-h"}, {"item.bmp", "--help"}, {"--export-list", "l", "-h"}}) {
        EXPECT_EQ(Parse(arguments).What, Action::Help) << Joined(arguments);
    }
    EXPECT_EQ(Parse({"--version"}).What, Action::Version);
    EXPECT_EQ(Parse({"a.bmp", "--version"}).What, Action::Version);
    // The version text is the program name, a space, the version and one newline.
    EXPECT_EQ(VersionText(), std::string("quillmere ") + QuillmereVersion + "\n");
}

TEST(CommandLineTest, ExportTakesItsThreeOptionsInAnyOrderAndSpelling) {
    const struct {
        std::vector<std::string> arguments;
        ExportRequest expected;
    } cases[] = {
        {{"--export", "item.bmp", "--offset", "5,-3", "--output", "out.bmp"},
         {"item.bmp", 5, -3, "out.bmp"}},
        {{"--output=o.bmp", "--offset=-300,300", "--export=i.bmp"}, {"i.bmp", -300, 300, "o.bmp"}},
        // A value that begins with a minus sign is still the option's value.
        {{"--export", "-i.bmp", "--offset", "-0,0", "--output", "-o.bmp"},
         {"-i.bmp", 0, 0, "-o.bmp"}},
        // A unique abbreviation, as GNU programs take it.
        {{"--export", "i", "--off", "1,2", "--outp", "o"}, {"i", 1, 2, "o"}},
        {{"--transparent", "--export", "i", "--offset", "0,1", "--output", "o"},
         {"i", 0, 1, "o", true}},
    };
    for (const auto& c : cases) {
        const CommandLine command = Parse(c.arguments);
        // ASSERT rather than EXPECT, since the Export fields mean nothing for any other action.
        ASSERT_EQ(command.What, Action::Export) << Joined(c.arguments);
        EXPECT_EQ(command.Export.Item, c.expected.Item);
        EXPECT_EQ(command.Export.OffsetX, c.expected.OffsetX);
        EXPECT_EQ(command.Export.OffsetY, c.expected.OffsetY);
        EXPECT_EQ(command.Export.Output, c.expected.Output);
        EXPECT_EQ(command.Export.Transparent, c.expected.Transparent);
    }
    const CommandLine list = Parse({"--export-list", "items/list.txt"});
    EXPECT_EQ(list.What, Action::ExportList);
    EXPECT_EQ(list.ListFile, "items/list.txt");
    // ListTransparent is false unless --transparent appears, wherever it stands.
    EXPECT_FALSE(list.ListTransparent);
    EXPECT_TRUE(Parse({"--export-list", "l", "--transparent"}).ListTransparent);
}

TEST(CommandLineTest, ArgumentsThatMakeNoSense) {
    // These cases cover a second file, unknown long and short options, an option missing its
    // value, an ambiguous prefix, a missing required option, an extra file, a repeated option, and
    // --transparent without an export.
    const std::vector<std::vector<std::string>> cases = {
        {"a.bmp", "b.bmp"},
        {"--bogus"},
        {"-x"},
        {"--export"},
        {"--exp", "i", "--offset", "1,2", "--output", "o"},  // export or export-list
        {"--export", "i", "--offset", "1,2"},
        {"--export", "i", "--output", "o"},
        {"--offset", "1,2", "--output", "o"},
        {"--export", "i", "--offset", "1,2", "--output", "o", "extra.bmp"},
        {"--export", "i", "--export", "j", "--offset", "1,2", "--output", "o"},
        {"--export-list", "l", "item.bmp"},
        {"--export-list", "l", "--output", "o"},
        {"--export-list", "l", "--export-list", "m"},
        {"--transparent"},
        {"item.bmp", "--transparent"},
    };
    for (const auto& arguments : cases) {
        const CommandLine command = Parse(arguments);
        EXPECT_EQ(command.What, Action::BadArguments) << Joined(arguments);
        // These are refused with an empty Problem. Only the bad offset in the next test fills it.
        EXPECT_EQ(command.Problem, "") << Joined(arguments);
    }
    // The usage text must fit on one line.
    EXPECT_EQ(UsageLine().find('\n'), std::string::npos);
}

// An offset that is no offset is named, whatever else is missing.
TEST(CommandLineTest, ABadOffsetSaysWhatAnOffsetIs) {
    // Each case is refused for its offset even though the second lacks --output and the third
    // lacks --export: the offset's message takes precedence.
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--export", "i", "--offset", "301,0", "--output", "o"},
             {"--export", "i", "--offset", "5"},
             {"--offset", "1;2"}}) {
        const CommandLine command = Parse(arguments);
        EXPECT_EQ(command.What, Action::BadArguments) << Joined(arguments);
        EXPECT_EQ(command.Problem, "--offset: expected X,Y, whole numbers from -300 to 300.")
            << Joined(arguments);
    }
}

TEST(CommandLineTest, OffsetsAreWholeNumbersWithinTheArrowsRange) {
    for (const char* text : {"0,0", "300,-300", "-300,300", "-0,7"}) {
        // Starting at 99 means a false result cannot pass unnoticed behind values that happen to
        // match.
        int x = 99, y = 99;
        EXPECT_TRUE(ParseOffset(text, x, y)) << text;
    }
    int x = 0, y = 0;
    ASSERT_TRUE(ParseOffset("12,-34", x, y));
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, -34);
    // Rejected forms include values out of range, one or three numbers, letters, spaces before or
    // inside, a plus sign, fractions, empty parts, and a number too large for int.
    for (const char* text : {"301,0", "0,-301", "5", "1,2,3", "a,b", " 1,2", "1, 2", "+1,2",
                             "1.5,2", ",", "", "1,", "99999999999,0"}) {
        EXPECT_FALSE(ParseOffset(text, x, y)) << "[" << text << "]";
    }
}

}  // namespace
