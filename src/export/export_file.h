#pragma once
// The exported picture's one writer, shared by the window's Save and the export command, so that
// the two cannot write different files from the same pixels.

#include <cstdint>
#include <span>
#include <string>

#include "export/export_size.h"
#include "files/codec/bitmap_writer.h"
#include "raster/bitmap32.h"

// The length of every exported file: the headers and 32 bits a pixel.
constexpr std::uint64_t ExportFileSize = BitmapHeadersSize + 4 * ExportWidth * ExportHeight;

// Whether file could have been written by this writer: the export's length, its headers byte
// for byte (rows top first, 32 bits, every field as written here) and every alpha byte 255.
// Anything else may be a picture of the user's own, even one of the export's size.
bool IsEarlierExport(std::span<const std::uint8_t> file);

// Writes the top-left ExportWidth x ExportHeight pixels of picture (their red, green and blue;
// every alpha byte 255, so the file loads back opaque) as a 32-bit bitmap file, replacing any
// file of that name safely. What it replaces goes to the desktop's trash first unless it is an
// earlier export; where it cannot be kept there, it is not replaced. Throws EFCreateError or
// EWriteError with the message to show.
void WriteExportFile(const TBitmap32& picture, const std::string& fileName);
