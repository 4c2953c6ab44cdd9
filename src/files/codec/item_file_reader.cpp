#include "files/codec/item_file_reader.h"

#include <algorithm>
#include <new>
#include <vector>

#include "files/codec/bitmap_decoder.h"
#include "files/codec/file_source.h"
#include "files/codec/invalid_bitmap.h"
#include "files/codec/item_reader.h"
#include "files/codec/png_decoder.h"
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

// The picture as the kind its extension names: content that is not what a bmp file must be is
// not valid.
TBitmap32 DecodeByExtension(ByteSource& source, const std::string& fileName,
                            const PictureDecoders& decoders) {
    const std::string extension = Extension(fileName);
    const std::string kind = LowerCase(extension);
    if (kind == "bmp") {
        std::uint8_t signature[2] = {};
        source.ReadAt(0, signature, sizeof signature);
        if (signature[0] != 'B' || signature[1] != 'M') ThrowInvalidBitmap();
        return DecodeBitmap(source);
    }
    if (kind == "png") return DecodePng(source);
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

// Memory that cannot be had, wherever a read asks for it, is the message the user sees for it.
template <class Read>
TBitmap32 WithinMemory(Read read) {
    try {
        return read();
    } catch (const std::bad_alloc&) {
        throw EOutOfResources();
    }
}

}  // namespace

TBitmap32 ReadItem(ByteSource& source, const std::string& fileName,
                   const PictureDecoders& decoders) {
    return WithinMemory([&] {
        std::uint8_t head[54];
        source.ReadExactly(0, head, sizeof head);
        if (head[0] == 'B' && head[1] == 'M') return DecodeBitmap(source);
        return DecodeByExtension(source, fileName, decoders);
    });
}

TBitmap32 ReadItemFile(const std::string& fileName, const PictureDecoders& decoders) {
    FileSource source(fileName);
    return ReadItem(source, fileName, decoders);
}

TBitmap32 ReadPictureByExtension(const std::string& fileName, const PictureDecoders& decoders) {
    FileSource source(fileName);
    return WithinMemory([&] { return DecodeByExtension(source, fileName, decoders); });
}
