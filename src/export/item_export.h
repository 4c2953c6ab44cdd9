#pragma once
// Exporting items without the window: the file the window's Save writes after a fresh load of the
// item and the arrow presses that bring it to the offset.

#include <string>

#include "files/codec/item_file_reader.h"
#include "raster/view_composition.h"

// What an export found that the user may not expect of the file it wrote.
struct ExportOutcome {
    // Every pixel of the item as read has alpha 0 (a 32-bit bitmap whose fourth bytes are all
    // 0, say): blend drawing leaves all of it out, so the file holds black alone.
    bool InvisibleItem = false;
};

// Keeps its composition of the exported area from one export to the next, as the window keeps
// its view: only what an item changed is composed anew.
class ItemExporter {
  public:
    explicit ItemExporter(PictureDecoders decoders);

    // Reads itemFile as a load does (the reading rules, made again a few times while the file
    // changes during the read; then, in blend mode, the colour keys),
    // places it at (offsetX, offsetY) in view pixels over opaque black, draws it in the mode at
    // master alpha 255 as the view does (transparent mode: as after the mode button, every
    // pixel as read), and writes the result through WriteExportFile. Throws the exception with
    // the message to show; a missing item is an EFOpenError here, not a silent end.
    ExportOutcome Export(const std::string& itemFile, int offsetX, int offsetY,
                         const std::string& outputFile, TDrawMode mode = dmBlend);

  private:
    PictureDecoders decoders_;
    ViewComposition view_;
    TBitmapLayer& item_;
};
