// Feeds arbitrary text to the export list's parser. Besides crashes, a result that breaks the
// list's rules is a finding: lines numbered in order within the text (LF, CR LF and CR alone
// each end one), and every line taken as an export within the offsets the arrows allow, its names
// free of NUL bytes and line ends.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "command_line/command_line.h"
#include "command_line/export_list.h"

namespace {

bool WithinArrows(int offset) {
    return offset >= -OffsetLimit && offset <= OffsetLimit;
}

std::size_t LineCount(std::string_view text) {
    std::size_t ends = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool crBeforeLf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        if ((text[i] == '\r' && !crBeforeLf) || text[i] == '\n') ++ends;
    }
    return ends + 1;
}

bool NameHolds(const std::string& name, std::string_view bytes) {
    return name.find_first_of(bytes) != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<ExportListLine> lines = ParseExportList(text, "list");
    const std::size_t lineCount = LineCount(text);
    constexpr std::string_view forbidden("\0\r\n", 3);
    int previous = 0;
    for (const ExportListLine& line : lines) {
        if (line.Number <= previous || static_cast<std::size_t>(line.Number) > lineCount)
            __builtin_trap();
        previous = line.Number;
        if (!line.Error.empty()) continue;
        if (!WithinArrows(line.Request.OffsetX) || !WithinArrows(line.Request.OffsetY) ||
            NameHolds(line.Request.Item, forbidden) || NameHolds(line.Request.Output, forbidden)) {
            __builtin_trap();
        }
    }
    return 0;
}
