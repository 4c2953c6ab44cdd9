#pragma once
// Decoders for the item pictures that are not "BM" bitmaps: icons, metafiles and TIFF images.

#include "files/codec/item_file_reader.h"

// The icon, metafile and TIFF decoders, drawn with Qt and the metafile libraries.
PictureDecoders QtPictureDecoders();
