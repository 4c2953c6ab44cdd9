#pragma once
// The exported picture's one writer, shared by the window's Save and the export command, so that
// the two cannot write different files from the same pixels.

#include <string>

#include "export/export_size.h"
#include "raster/bitmap32.h"

// Writes the top-left ExportWidth x ExportHeight pixels of picture (their red, green and blue;
// every alpha byte 255, so the file loads back opaque) as a 32-bit bitmap file, replacing any
// file of that name safely. Throws EFCreateError or EWriteError with the message to show.
void WriteExportFile(const TBitmap32& picture, const std::string& fileName);
