/*
 * Renders an item as the view would and writes the view's buffer as the export file. The
 * constructor sets up the view once, and each Export replaces the layer's pixels, keys them,
 * places them and redraws.
 */
#include "files/item_export.h"

#include "files/export_file.h"
#include "raster/color_keys.h"

ItemExporter::ItemExporter(PictureDecoders decoders)
    : decoders_(std::move(decoders)),
      view_(ExportWidth, ExportHeight),
      item_(view_.AddBitmapLayer()) {
    // The state Save puts the view in: the body cleared to black, the item at full opacity.
    view_.Bitmap().SetSize(ExportWidth, ExportHeight);
    view_.Bitmap().Clear(Color32(0, 0, 0));
    item_.SetScaled(false);
    item_.Bitmap().SetMasterAlpha(255);
}

void ItemExporter::Export(const std::string& itemFile, int offsetX, int offsetY,
                          const std::string& outputFile) {
    TBitmap32 picture = ReadItemFile(itemFile, decoders_);
    TBitmap32& bitmap = item_.Bitmap();
    bitmap.TakePixels(picture);
    bitmap.SetDrawMode(dmBlend);
    ApplyNearBlackAndWhiteKeys(bitmap);
    // Left, top, right and bottom come from the offset plus the picture's own size, so the item
    // covers exactly its pixel size.
    item_.SetLocation({static_cast<float>(offsetX), static_cast<float>(offsetY),
                       static_cast<float>(offsetX + bitmap.Width()),
                       static_cast<float>(offsetY + bitmap.Height())});
    view_.Update();
    WriteExportFile(view_.Buffer(), outputFile);
}
