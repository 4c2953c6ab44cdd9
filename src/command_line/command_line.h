#pragma once
// What the arguments ask of the program: the window, perhaps with an item to load once it shows;
// an export without a window; or a text to print. Read with no display and no Qt.

#include <string>
#include <vector>

// One export: the item file, the offset as the arrows give it (Y as its label shows it, negative
// up), the file to write, and whether the item is drawn as the window's transparent mode draws it.
struct ExportRequest {
    std::string Item;
    int OffsetX = 0;
    int OffsetY = 0;
    std::string Output;
    bool Transparent = false;
};

struct CommandLine {
    enum class Action { Window, Help, Version, Export, ExportList, BadArguments };
    Action What = Action::Window;
    std::string ItemFile;          // Window: the item to load once the window shows; empty for none
    ExportRequest Export;          // Export
    std::string ListFile;          // ExportList
    bool ListTransparent = false;  // ExportList: every line drawn in transparent mode
    std::string Problem;  // BadArguments: what was wrong, where more can be said than the usage
};

// arguments[0] is the program's name, as in argv.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The largest offset either way that the arrows allow.
inline constexpr int OffsetLimit = 300;

// A whole decimal number from -300 to 300, as the arrows allow; false for anything else.
bool ParseCoordinate(const std::string& text, int& value);
// "X,Y", each as ParseCoordinate takes it.
bool ParseOffset(const std::string& text, int& x, int& y);

// The one line printed, on standard error, for arguments that make no sense.
std::string UsageLine();
std::string HelpText();
std::string VersionText();
