/*
 * Turns the program's arguments into a CommandLine in two passes. getopt_long first collects each
 * option into a Seen record, stopping at once on help, version, a repeated option or one it does
 * not know. Checked then picks one of three modes: an export list, a single export that needs all
 * its parts, or the window with at most one file. ParseOffset and ParseCoordinate read "X,Y"
 * within OffsetLimit and are public, so other code can use the same rule. The remaining functions
 * only supply the usage, help and version texts.
 */
#include "command_line/command_line.h"

#include <getopt.h>

#include <charconv>

#include "version.h"

namespace {

// Long-only options start at 256, above any single character, so none can clash with 'h' or with
// the '?' that getopt_long returns on errors.
enum Option {
    HelpOption = 'h',
    VersionOption = 256,
    ExportOption,
    OffsetOption,
    OutputOption,
    ExportListOption,
    TransparentOption
};

// The all-zero entry ends the table, as getopt_long requires.
const option LongOptions[] = {
    {"help", no_argument, nullptr, HelpOption},
    {"version", no_argument, nullptr, VersionOption},
    {"export", required_argument, nullptr, ExportOption},
    {"offset", required_argument, nullptr, OffsetOption},
    {"output", required_argument, nullptr, OutputOption},
    {"export-list", required_argument, nullptr, ExportListOption},
    {"transparent", no_argument, nullptr, TransparentOption},
    {nullptr, 0, nullptr, 0},
};

// Every other field keeps its default, so a Help or BadArguments result carries no leftover
// request.
CommandLine Asking(CommandLine::Action action) {
    CommandLine command;
    command.What = action;
    return command;
}

// The options seen, each at most once, before they are checked against each other.
struct Seen {
    // These point into ParseCommandLine's private copies of the arguments, so a Seen must not
    // outlive that call.
    const char* exportItem = nullptr;
    const char* offset = nullptr;
    const char* output = nullptr;
    const char* list = nullptr;
    // A repeated --transparent is harmless, so it is only a flag and not taken once.
    bool transparent = false;
    std::vector<std::string> files;
};

// Takes an option's value unless the option was given already.
bool TakeOnce(const char*& slot) {
    // A second --export, --offset, --output or --export-list lands here, and the caller turns it
    // into BadArguments.
    if (slot != nullptr) return false;
    slot = optarg;
    return true;
}

CommandLine Checked(const Seen& seen) {
    CommandLine command;
    const bool exportParts = seen.exportItem || seen.offset || seen.output;
    if (seen.list != nullptr) {
        // A list excludes the single-export options and plain file names, but --transparent is
        // allowed and applies to every line.
        if (exportParts || !seen.files.empty()) return Asking(CommandLine::Action::BadArguments);
        command.What = CommandLine::Action::ExportList;
        command.ListFile = seen.list;
        command.ListTransparent = seen.transparent;
    } else if (exportParts || seen.transparent) {
        ExportRequest& request = command.Export;
        // The offset is checked before completeness, so "--offset 400,0" on its own gets this
        // specific message rather than a bare BadArguments.
        if (seen.offset && !ParseOffset(seen.offset, request.OffsetX, request.OffsetY)) {
            CommandLine bad = Asking(CommandLine::Action::BadArguments);
            bad.Problem = "--offset: expected X,Y, whole numbers from -300 to 300.";
            return bad;
        }
        if (!seen.exportItem || !seen.offset || !seen.output || !seen.files.empty()) {
            return Asking(CommandLine::Action::BadArguments);
        }
        command.What = CommandLine::Action::Export;
        request.Item = seen.exportItem;
        request.Output = seen.output;
        request.Transparent = seen.transparent;
    } else {
        // Window mode takes no file or one file; "a.bmp b.bmp" is refused.
        if (seen.files.size() > 1) return Asking(CommandLine::Action::BadArguments);
        if (!seen.files.empty()) command.ItemFile = seen.files.front();
    }
    return command;
}

}  // namespace

// from_chars accepts a leading '-' but no '+' or spaces, and end == last rejects trailing text
// such as "12px". An empty text fails. The value can be written even when false is returned: "400"
// stores 400 and then fails the range test.
bool ParseCoordinate(const std::string& text, int& value) {
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    return error == std::errc() && end == last && value >= -OffsetLimit && value <= OffsetLimit;
}

// The split is at the first comma, so "1,2,3" fails because "2,3" is not wholly a number. x may
// already be set when y fails.
bool ParseOffset(const std::string& text, int& x, int& y) {
    const std::size_t comma = text.find(',');
    return comma != std::string::npos && ParseCoordinate(text.substr(0, comma), x) &&
           ParseCoordinate(text.substr(comma + 1), y);
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    // getopt reorders the array it is given (options first) and keeps its place in globals:
    // it gets a private copy and starts afresh.
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(copies.size());
    // In glibc, setting optind to 0 forces a full restart instead of resuming from the last scan.
    // opterr = 0 keeps getopt from printing its own messages.
    optind = 0;
    opterr = 0;

    Seen seen;
    int option;
    // An optstring without a leading '+' lets GNU getopt move options ahead of file names, so a
    // file may come first.
    while ((option = getopt_long(argc, argv.data(), "h", LongOptions, nullptr)) != -1) {
        bool taken = true;
        switch (option) {
            case HelpOption:
                // Help and version win over anything after them, but an error met earlier has
                // already returned: "--bogus --help" gives BadArguments.
                return Asking(CommandLine::Action::Help);
            case VersionOption:
                return Asking(CommandLine::Action::Version);
            case ExportOption:
                taken = TakeOnce(seen.exportItem);
                break;
            case OffsetOption:
                taken = TakeOnce(seen.offset);
                break;
            case OutputOption:
                taken = TakeOnce(seen.output);
                break;
            case ExportListOption:
                taken = TakeOnce(seen.list);
                break;
            case TransparentOption:
                seen.transparent = true;
                break;
            default:  // unknown, ambiguous, or missing its value
                taken = false;
        }
        if (!taken) return Asking(CommandLine::Action::BadArguments);
    }
    // After reordering, the non-options start at optind. "--" ends the options, so "-- --help"
    // names a file.
    for (int i = optind; i < argc; ++i) seen.files.push_back(argv[i]);
    return Checked(seen);
}

std::string UsageLine() {
    return "Usage: quillmere [FILE] | --export ITEM --offset X,Y --output FILE [--transparent] | "
           "--export-list LIST [--transparent] | --help | --version";
}

std::string HelpText() {
    return "Usage: quillmere [FILE]\n"
           "       quillmere --export ITEM --offset X,Y --output FILE [--transparent]\n"
           "       quillmere --export-list LIST [--transparent]\n"
           "Fit paperdoll item pictures over a body and export them.\n"
           "\n"
           "With FILE, the window opens with that item loaded.\n"
           "\n"
           "  --export ITEM        write ITEM fitted at an offset, as the window's Save does,\n"
           "                       without opening a window\n"
           "  --offset X,Y         the item's offset in pixels, each from -300 to 300;\n"
           "                       negative Y is up, as the window's Y label shows it\n"
           "  --output FILE        the 260 x 237 bitmap file to write\n"
           "  --transparent        draw the item as the window's Transparent mode does: its\n"
           "                       pixels as read, near-black and near-white ones included\n"
           "                       (with --export-list, on every line)\n"
           "  --export-list LIST   run every line 'ITEM X Y OUTPUT [transparent]' of the text\n"
           "                       file LIST ('-': standard input), names relative to LIST's\n"
           "                       folder, '#' starting a comment; a failing line is reported\n"
           "                       and the others still run\n"
           "  -h, --help           show this help and exit\n"
           "      --version        show the version and exit\n"
           "\n"
           "Exit status: 0 when everything was done, 1 when an export failed,\n"
           "2 when the arguments make no sense, 128 + N after signal N.\n";
}

std::string VersionText() {
    return std::string("quillmere ") + QuillmereVersion + "\n";
}
