#include "export/export_file.h"

#include <algorithm>

#include "files/codec/bitmap_writer.h"
#include "files/storage/safe_file_writer.h"
#include "raster/frame.h"

bool IsEarlierExport(std::span<const std::uint8_t> file) {
    if (file.size() != ExportFileSize) return false;
    const auto headers = EncodeBitmapHeaders(ExportWidth, ExportHeight);
    if (!std::equal(headers.begin(), headers.end(), file.begin())) return false;
    for (std::size_t alpha = headers.size() + 3; alpha < file.size(); alpha += 4) {
        if (file[alpha] != 255) return false;
    }
    return true;
}

void WriteExportFile(const TBitmap32& picture, const std::string& fileName) {
    TBitmap32 exported;
    exported.SetSizeForOverwrite(ExportWidth, ExportHeight);
    // Every pixel is copied over, unless the picture is smaller: then the rest is black.
    if (picture.Width() < ExportWidth || picture.Height() < ExportHeight) {
        exported.Clear(Color32(0, 0, 0));
    }
    CopyOpaque(picture, {0, 0, ExportWidth, ExportHeight}, exported, 0, 0);
    // The save dialog proposes the item file itself and asks nothing before replacing it.
    const TrashRule keepAllButEarlierExports{true, ExportFileSize, IsEarlierExport};
    WriteFileReplacing(fileName, EncodeBitmapFile(exported), keepAllButEarlierExports);
}
