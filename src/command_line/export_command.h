#pragma once
// Running what the arguments ask without opening a window: the texts, the export and the list.

#include <ostream>
#include <string>

#include "command_line/command_line.h"
#include "files/codec/item_file_reader.h"

// Every action but the window: prints the help or the version on standard output, or the usage
// on standard error (status 2), or runs the export or the list, reading pictures that are no
// "BM" bitmaps with decoders. Returns the exit status.
int RunWithoutWindow(const CommandLine& command, const PictureDecoders& decoders);

// One export; a failure prints its message to errors, and so does a warning (an item that the
// export leaves out whole, its alpha 0 throughout). Returns 0, or 1 on failure.
int RunExport(const ExportRequest& request, const PictureDecoders& decoders, std::ostream& errors);

// Every line of the list in order (with transparent, each drawn in transparent mode), on past a
// failing one, each failure and warning printed to errors as "LIST:LINE: message"; with
// showProgress, a line "done/total" kept up to date there as well. Returns 0, or 1 when the list
// cannot be read or any line failed.
int RunExportList(const std::string& listFile, const PictureDecoders& decoders,
                  std::ostream& errors, bool showProgress, bool transparent = false);
