#pragma once
// Decoders for the item pictures that are not "BM" bitmaps: icons, metafiles and TIFF images.

#include "files/codec/item_file_reader.h"

// The icon and TIFF decoders, drawn with Qt, and the metafile decoder, which runs the metafile
// reader installed beside the program.
PictureDecoders QtPictureDecoders();
