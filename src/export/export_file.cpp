#include "export/export_file.h"

#include "files/codec/bitmap_writer.h"
#include "raster/frame.h"

void WriteExportFile(const TBitmap32& picture, const std::string& fileName) {
    TBitmap32 exported;
    exported.SetSizeForOverwrite(ExportWidth, ExportHeight);
    // Every pixel is copied over, unless the picture is smaller: then the rest is black.
    if (picture.Width() < ExportWidth || picture.Height() < ExportHeight) {
        exported.Clear(Color32(0, 0, 0));
    }
    CopyOpaque(picture, {0, 0, ExportWidth, ExportHeight}, exported, 0, 0);
    WriteBitmapFile(exported, fileName);
}
