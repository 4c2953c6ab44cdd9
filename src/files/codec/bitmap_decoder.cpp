/*
 * Decodes a "BM" file along one of three paths. A 32-bit uncompressed picture with an info header
 * is read directly before the full header is parsed. Any other file has its headers read and
 * checked, then goes to the run-length or the uncompressed decoder with the width and the absolute
 * height. Each path checks the picture size before pixel memory is taken.
 */
#include "files/codec/bitmap_decoder.h"

#include <cstdlib>

#include "files/codec/bitmap_header.h"
#include "files/codec/direct32.h"
#include "files/codec/invalid_bitmap.h"
#include "files/codec/picture_size.h"
#include "files/codec/rle.h"
#include "files/codec/uncompressed.h"

namespace {

bool IsDecodable(const BitmapHeader& h) {
    // A negative storedHeight means rows top first and passes here; a zero height or a
    // non-positive width cannot make a picture.
    if (h.planes != 1 || h.width <= 0 || h.storedHeight == 0) return false;
    switch (h.encoding) {
        case BitmapEncoding::Rgb:
            return h.bitCount == 1 || h.bitCount == 2 || h.bitCount == 4 || h.bitCount == 8 ||
                   h.bitCount == 16 || h.bitCount == 24 || h.bitCount == 32;
        case BitmapEncoding::BitFields:
            return h.bitCount == 16 || h.bitCount == 32;
        // Run-length data is bottom-up only.
        case BitmapEncoding::Rle8:
            return h.bitCount == 8 && h.storedHeight > 0;
        case BitmapEncoding::Rle4:
            return h.bitCount == 4 && h.storedHeight > 0;
    }
    // Reached only for an encoding value outside the four enumerators.
    return false;
}

}  // namespace

TBitmap32 DecodeBitmap(ByteSource& source) {
    std::uint8_t head[54];
    // A file shorter than 54 bytes throws EReadError here, before any header is checked.
    source.ReadExactly(0, head, sizeof head);
    if (IsDirect32(head)) return ReadDirect32(source, head);

    const BitmapHeader header = ReadBitmapHeader(source);
    if (!IsDecodable(header)) ThrowInvalidBitmap();
    // Example: storedHeight -300 gives h = 300; the decoders still get the header, whose sign
    // gives the row order.
    const std::int64_t height = std::llabs(header.storedHeight);
    CheckPictureSize(header.width, height);
    const int w = static_cast<int>(header.width);
    const int h = static_cast<int>(height);
    if (header.encoding == BitmapEncoding::Rle8 || header.encoding == BitmapEncoding::Rle4) {
        return DecodeRle(source, header, w, h);
    }
    return DecodeUncompressed(source, header, w, h);
}
