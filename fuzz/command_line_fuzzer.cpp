// Feeds arbitrary arguments, split at zero bytes, to the command line's parser. Besides crashes,
// an export accepted with an offset the arrows do not allow is a finding.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "command_line/command_line.h"

namespace {

bool WithinArrows(int offset) {
    return offset >= -OffsetLimit && offset <= OffsetLimit;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments = {"quillmere"};
    std::string argument;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.push_back(std::move(argument));
            argument.clear();
        } else {
            argument += static_cast<char>(data[i]);
        }
    }
    arguments.push_back(std::move(argument));

    const CommandLine command = ParseCommandLine(arguments);
    if (command.What == CommandLine::Action::Export &&
        (!WithinArrows(command.Export.OffsetX) || !WithinArrows(command.Export.OffsetY))) {
        __builtin_trap();
    }
    int x = 0, y = 0;
    if (ParseOffset(arguments.back(), x, y) && (!WithinArrows(x) || !WithinArrows(y))) {
        __builtin_trap();
    }
    return 0;
}
