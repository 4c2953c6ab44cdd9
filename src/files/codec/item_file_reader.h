#pragma once
// Reading an item file: a "BM" bitmap by the bitmap rules, anything else by its extension.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "raster/bitmap32.h"

// Decodes a picture kind that is not a "BM" bitmap (the whole file's bytes) into a bitmap of
// its size; throws EInvalidGraphic (or another Exception) with the message to show.
using PictureDecoder = std::function<void(std::span<const std::uint8_t> content, TBitmap32& into)>;

struct PictureDecoders {
    PictureDecoder Icon;      // ico
    PictureDecoder Metafile;  // wmf, emf (the content tells which)
    PictureDecoder Tiff;      // tif, tiff
};

// Reads fileName into a new bitmap (drawing properties at their defaults). Throws, with the
// message the user sees: EFOpenError, EReadError, EInvalidGraphic, EOutOfResources. Nothing
// outside the returned bitmap is touched, so a failed read loses nothing.
TBitmap32 ReadItemFile(const std::string& fileName, const PictureDecoders& decoders);
