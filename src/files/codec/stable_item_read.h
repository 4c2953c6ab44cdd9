#pragma once
// Reading an item file that another program may be writing at that very moment: a read counts
// only when the file stayed the same from its opening to its end.

#include <string>

#include "files/codec/file_identity.h"
#include "files/codec/item_file_reader.h"

struct StableItemRead {
    TBitmap32 Picture;
    FileIdentity Identity;  // of the content read
};

// Reads fileName as ReadItemFile does, and reads it again, up to tries reads in all, while the
// file changed during the read: its length or times moved, or its name led to another file by the
// end. A read that failed on a file that did not change throws at once, as does a file that
// cannot be opened. After the last try, throws what that read threw, or EReadError when it
// succeeded on a file that changed all the same.
StableItemRead ReadStableItemFile(const std::string& fileName, const PictureDecoders& decoders,
                                  int tries = 3);
