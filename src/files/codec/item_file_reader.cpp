#include "files/codec/item_file_reader.h"

#include <algorithm>
#include <vector>

#include "files/codec/bitmap_decoder.h"
#include "files/codec/file_source.h"
#include "files/codec/invalid_bitmap.h"
#include "files/codec/item_reader.h"
#include "raster/exceptions.h"

namespace {

// Pictures other than bitmaps are decoded from memory; larger files are refused.
constexpr std::uint64_t MaxWholeFile = std::uint64_t{256} << 20;

// The text after the last dot of the name's last component, as written; empty without a dot.
std::string Extension(const std::string& fileName) {
    const std::size_t slash = fileName.find_last_of('/');
    const std::size_t dot = fileName.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return fileName.substr(dot + 1);
}

std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; });
    return text;
}

const PictureDecoder* DecoderFor(const std::string& kind, const PictureDecoders& decoders) {
    if (kind == "ico") return &decoders.Icon;
    if (kind == "wmf" || kind == "emf") return &decoders.Metafile;
    if (kind == "tif" || kind == "tiff") return &decoders.Tiff;
    return nullptr;
}

}  // namespace

TBitmap32 ReadItem(ByteSource& source, const std::string& fileName,
                   const PictureDecoders& decoders) {
    std::uint8_t head[54];
    source.ReadExactly(0, head, sizeof head);
    if (head[0] == 'B' && head[1] == 'M') return DecodeBitmap(source);

    const std::string extension = Extension(fileName);
    const std::string kind = LowerCase(extension);
    if (kind == "bmp") ThrowInvalidBitmap();
    const PictureDecoder* decoder = DecoderFor(kind, decoders);
    if (decoder == nullptr || !*decoder) {
        throw EInvalidGraphic("Unknown picture file extension (." + extension + ")");
    }
    if (source.Size() > MaxWholeFile) throw EOutOfResources();
    std::vector<std::uint8_t> content(source.Size());
    source.ReadExactly(0, content.data(), content.size());
    TBitmap32 bitmap;
    (*decoder)(content, bitmap);
    return bitmap;
}

TBitmap32 ReadItemFile(const std::string& fileName, const PictureDecoders& decoders) {
    FileSource source(fileName);
    return ReadItem(source, fileName, decoders);
}
