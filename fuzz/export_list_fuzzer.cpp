// Feeds arbitrary text to the export list's parser. Besides crashes, a result that breaks the
// list's rules is a finding: lines numbered in order within the text, and every line taken as an
// export within the offsets the arrows allow.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "command_line/export_list.h"

namespace {

bool WithinArrows(int offset) {
    return offset >= -300 && offset <= 300;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<ExportListLine> lines = ParseExportList(text, "list");
    const std::size_t lineCount =
        static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    int previous = 0;
    for (const ExportListLine& line : lines) {
        if (line.Number <= previous || static_cast<std::size_t>(line.Number) > lineCount)
            __builtin_trap();
        previous = line.Number;
        if (line.Error.empty() &&
            (!WithinArrows(line.Request.OffsetX) || !WithinArrows(line.Request.OffsetY))) {
            __builtin_trap();
        }
    }
    return 0;
}
