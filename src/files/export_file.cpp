/*
 * Copies the picture's top-left, export-sized area into a new bitmap and writes it as a bitmap
 * file.
 */
#include "files/export_file.h"

#include "files/codec/bitmap_writer.h"
#include "raster/frame.h"

void WriteExportFile(const TBitmap32& picture, const std::string& fileName) {
    TBitmap32 exported(ExportWidth, ExportHeight);
    CopyOpaque(picture, {0, 0, ExportWidth, ExportHeight}, exported, 0, 0);
    WriteBitmapFile(exported, fileName);
}
