#pragma once
// Reading an item file: a "BM" bitmap by the bitmap rules, anything else by its extension (PNG
// here, icons, metafiles and TIFF images by the decoders given).

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "raster/bitmap32.h"

// Decodes a picture kind that is not a "BM" bitmap (the whole file's bytes) into a bitmap of
// its size; throws EInvalidGraphic (or another Exception) with the message to show.
using PictureDecoder = std::function<void(std::span<const std::uint8_t> content, TBitmap32& into)>;

struct PictureDecoders {
    PictureDecoder Icon;      // ico
    PictureDecoder Metafile;  // wmf, emf (the content tells which)
    PictureDecoder Tiff;      // tif, tiff
};

// The extension (lower case, compared without regard to case) of every kind of picture read: bmp
// and png by the codec, the others by the decoders. Whatever its name, a file that begins with
// "BM" is read as a bitmap.
inline constexpr std::array<std::string_view, 7> PictureExtensions = {"bmp", "png", "ico", "wmf",
                                                                      "emf", "tif", "tiff"};

// Reads fileName into a new bitmap (drawing properties at their defaults). Throws, with the
// message the user sees: EFOpenError, EReadError, EInvalidGraphic, EOutOfResources (memory
// that cannot be had included). Nothing outside the returned bitmap is touched, so a failed
// read loses nothing.
TBitmap32 ReadItemFile(const std::string& fileName, const PictureDecoders& decoders);

// Reads fileName as the kind of picture its extension names, whatever its content, as the
// picture dialogs' panel does: a bmp file by the bitmap rules (content that does not begin
// with "BM" is not valid), the others by their decoder. Throws as ReadItemFile does.
TBitmap32 ReadPictureByExtension(const std::string& fileName, const PictureDecoders& decoders);
