#pragma once
// The export list: a text file of lines "ITEM X Y OUTPUT [transparent]", one export a line.

#include <string>
#include <string_view>
#include <vector>

#include "command_line/command_line.h"

struct ExportListLine {
    int Number = 0;         // counted from 1, as editors do
    ExportRequest Request;  // the names resolved against the list's folder
    std::string Error;      // not empty: the line is not an export, and this says why
};

// The lines that ask for an export, well-formed or not. Lines end with LF, CR LF or CR alone; a
// byte-order mark before the first is left out. Fields are separated by blanks; a field may be
// written in double quotes (with \" and \\ inside) to hold blanks; a field that begins with #
// begins a comment to the end of the line; blank lines and comments are left out. Relative
// names are taken from folder, the list's own.
std::vector<ExportListLine> ParseExportList(std::string_view text, const std::string& folder);
