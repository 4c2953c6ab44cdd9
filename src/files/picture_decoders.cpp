/*
 * Gathers the icon, metafile and TIFF decoders into one PictureDecoders.
 */
#include "files/picture_decoders.h"

#include "files/icon_decoder.h"
#include "files/metafile_decoder.h"
#include "files/tiff_decoder.h"

PictureDecoders QtPictureDecoders() {
    return {DecodeIcon, DecodeMetafile, DecodeTiff};
}
