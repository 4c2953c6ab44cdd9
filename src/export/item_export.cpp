#include "export/item_export.h"

#include <algorithm>

#include "export/export_file.h"
#include "raster/item_placement.h"

namespace {

bool AlphaZeroThroughout(const TBitmap32& picture) {
    return !picture.Empty() && std::none_of(picture.Bits(), picture.Bits() + picture.PixelCount(),
                                            [](TColor32 c) { return AlphaComponent(c) != 0; });
}

}  // namespace

ItemExporter::ItemExporter(PictureDecoders decoders)
    : decoders_(std::move(decoders)),
      view_(ExportWidth, ExportHeight),
      item_(view_.AddBitmapLayer()) {
    // The state Save puts the view in: the body cleared to black, the item at full opacity.
    view_.Bitmap().SetSize(ExportWidth, ExportHeight);
    view_.Bitmap().Clear(Color32(0, 0, 0));
    item_.Bitmap().SetMasterAlpha(255);
}

ExportOutcome ItemExporter::Export(const std::string& itemFile, int offsetX, int offsetY,
                                   const std::string& outputFile, TDrawMode mode) {
    TBitmap32 picture = ReadItemFile(itemFile, decoders_);
    const ExportOutcome outcome{mode == dmBlend && AlphaZeroThroughout(picture)};
    item_.Bitmap().TakePixels(picture);
    PlaceFreshItem(item_, offsetX, offsetY, mode);
    view_.Update();
    WriteExportFile(view_.Buffer(), outputFile);
    return outcome;
}
