#include "export/item_export.h"

#include "export/export_file.h"
#include "raster/item_placement.h"

ItemExporter::ItemExporter(PictureDecoders decoders)
    : decoders_(std::move(decoders)),
      view_(ExportWidth, ExportHeight),
      item_(view_.AddBitmapLayer()) {
    // The state Save puts the view in: the body cleared to black, the item at full opacity.
    view_.Bitmap().SetSize(ExportWidth, ExportHeight);
    view_.Bitmap().Clear(Color32(0, 0, 0));
    item_.Bitmap().SetMasterAlpha(255);
}

void ItemExporter::Export(const std::string& itemFile, int offsetX, int offsetY,
                          const std::string& outputFile) {
    TBitmap32 picture = ReadItemFile(itemFile, decoders_);
    item_.Bitmap().TakePixels(picture);
    PlaceFreshItem(item_, offsetX, offsetY);
    view_.Update();
    WriteExportFile(view_.Buffer(), outputFile);
}
