/*
 * Turns an export list's text into numbered ExportListLine entries. ParseExportList drops a
 * leading byte-order mark, cuts lines with NextLine, refuses any line holding a NUL, splits the
 * rest with Fields and skips those with no fields. Parsed checks the field count, the offsets and
 * the optional last field, stopping at the first problem, so a malformed line stays in the result
 * with its Error; otherwise the names are joined to the folder.
 */
#include "command_line/export_list.h"

#include <filesystem>
#include <optional>
#include <utility>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// The first line of text and what follows its end: LF, CR LF, or CR alone.
std::pair<std::string_view, std::string_view> NextLine(std::string_view text) {
    const std::size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos) return {text, {}};
    // CR followed by LF counts as one ending, but "a\r\rb" gives an empty second line, since a
    // lone CR ends a line too.
    const std::size_t next = text.substr(end, 2) == "\r\n" ? end + 2 : end + 1;
    return {text.substr(0, end), text.substr(next)};
}

// The fields of one line, or nothing when a quote is left open.
std::optional<std::vector<std::string>> Fields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    while (true) {
        while (at < line.size() && IsBlank(line[at])) ++at;
        // A # starts a comment only where a field would start; inside an unquoted field it is an
        // ordinary character, so a#b is one field.
        if (at == line.size() || line[at] == '#') return fields;
        std::string field;
        if (line[at] == '"') {
            for (++at;; ++at) {
                if (at == line.size()) return std::nullopt;
                if (line[at] == '"') break;
                if (line[at] == '\\' && at + 1 < line.size() &&
                    (line[at + 1] == '"' || line[at + 1] == '\\')) {
                    ++at;
                }
                field += line[at];
            }
            // Steps past the closing quote; anything that follows at once, with no blank between,
            // starts the next field.
            ++at;
        } else {
            while (at < line.size() && !IsBlank(line[at])) field += line[at++];
        }
        fields.push_back(std::move(field));
    }
}

ExportListLine Parsed(int number, const std::optional<std::vector<std::string>>& fields,
                      const std::filesystem::path& folder) {
    ExportListLine parsed;
    parsed.Number = number;
    // An unclosed quote and a wrong field count get this same message.
    if (!fields || fields->size() < 4 || fields->size() > 5) {
        parsed.Error = "expected ITEM X Y OUTPUT [transparent].";
        return parsed;
    }
    ExportRequest& request = parsed.Request;
    if (!ParseCoordinate((*fields)[1], request.OffsetX) ||
        !ParseCoordinate((*fields)[2], request.OffsetY)) {
        parsed.Error = "X and Y must be whole numbers from -300 to 300.";
        return parsed;
    }
    if (fields->size() == 5) {
        if ((*fields)[4] != "transparent") {
            parsed.Error = "the field after OUTPUT may only be 'transparent'.";
            return parsed;
        }
        request.Transparent = true;
    }
    // An absolute name stays as it is.
    request.Item = (folder / (*fields)[0]).string();
    request.Output = (folder / (*fields)[3]).string();
    return parsed;
}

}  // namespace

std::vector<ExportListLine> ParseExportList(std::string_view text, const std::string& folder) {
    std::vector<ExportListLine> lines;
    if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
    int number = 0;
    while (!text.empty()) {
        const auto [line, rest] = NextLine(text);
        text = rest;
        ++number;
        // No file name can hold one: the line is not cut short there, it is refused.
        if (line.find('\0') != std::string_view::npos) {
            ExportListLine refused;
            refused.Number = number;
            refused.Error = "the line holds a NUL byte.";
            lines.push_back(std::move(refused));
            continue;
        }
        const std::optional<std::vector<std::string>> fields = Fields(line);
        // Blank and comment-only lines still advance number, so the lines after them keep an
        // editor's numbering.
        if (fields && fields->empty()) continue;
        lines.push_back(Parsed(number, fields, folder));
    }
    return lines;
}
