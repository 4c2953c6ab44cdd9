#pragma once
// Reading an item from any source of bytes: what ReadItemFile does once the file is open.

#include <string>

#include "files/codec/byte_source.h"
#include "files/codec/item_file_reader.h"

// fileName only chooses the kind of a picture that is not a "BM" bitmap.
TBitmap32 ReadItem(ByteSource& source, const std::string& fileName,
                   const PictureDecoders& decoders);
