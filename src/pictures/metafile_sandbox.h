#pragma once
// Running a metafile library apart from the program.

#include <chrono>
#include <functional>
#include <optional>
#include <string>

// Runs convert in a child process and returns the text it produced, or nothing when it failed,
// crashed, ran longer than the time limit or produced more than a picture's worth of text. The
// metafile libraries were not written for hostile content; this way a fault in them costs the
// picture, never the program.
std::optional<std::string> RunIsolated(
    const std::function<std::optional<std::string>()>& convert,
    std::chrono::milliseconds timeLimit = std::chrono::seconds(10));
