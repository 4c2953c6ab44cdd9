#pragma once
// Exporting an item without the window: the file the window's Save writes after a fresh load of
// the item and the arrow presses that bring it to the offset.

#include <string>

#include "files/codec/item_file_reader.h"

// Reads itemFile as a load does (the reading rules, then the colour keys), places it at
// (offsetX, offsetY) in view pixels over opaque black, draws it in blend mode at master alpha
// 255 as the view does, and writes the result through WriteExportFile. Throws the exception
// with the message to show; a missing item is an EFOpenError here, not a silent end.
void ExportItemFile(const std::string& itemFile, int offsetX, int offsetY,
                    const std::string& outputFile, const PictureDecoders& decoders);
