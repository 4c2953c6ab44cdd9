#include "export/item_export.h"

#include <algorithm>

#include "export/export_file.h"
#include "files/codec/stable_item_read.h"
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
    // As a load reads it: a read that a program saving the file changed does not count.
    TBitmap32 picture = ReadStableItemFile(itemFile, decoders_).Picture;
    const ExportOutcome outcome{mode == dmBlend && AlphaZeroThroughout(picture)};
    item_.Bitmap().TakePixels(picture);
    PlaceFreshItem(item_, offsetX, offsetY, mode);
    view_.Update();
    WriteExportFile(view_.Buffer(), outputFile);
    return outcome;
}
