#include "files/item_export.h"

#include "files/export_file.h"
#include "raster/color_keys.h"
#include "raster/view_composition.h"

void ExportItemFile(const std::string& itemFile, int offsetX, int offsetY,
                    const std::string& outputFile, const PictureDecoders& decoders) {
    // The view's own composition, limited to the exported area, in the state Save puts the
    // window in: the body cleared to black, the item at full opacity.
    ViewComposition view(ExportWidth, ExportHeight);
    view.Bitmap().SetSize(ExportWidth, ExportHeight);
    view.Bitmap().Clear(Color32(0, 0, 0));

    TBitmapLayer& item = view.AddBitmapLayer();
    TBitmap32 picture = ReadItemFile(itemFile, decoders);
    item.Bitmap().TakePixels(picture);
    TBitmap32& bitmap = item.Bitmap();
    bitmap.SetDrawMode(dmBlend);
    bitmap.SetMasterAlpha(255);
    item.SetScaled(false);
    ApplyNearBlackAndWhiteKeys(bitmap);
    item.SetLocation({static_cast<float>(offsetX), static_cast<float>(offsetY),
                      static_cast<float>(offsetX + bitmap.Width()),
                      static_cast<float>(offsetY + bitmap.Height())});
    view.Update();
    WriteExportFile(view.Buffer(), outputFile);
}
