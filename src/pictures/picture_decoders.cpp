/*
 * Gathers the icon, metafile and TIFF decoders into one set, in that order, with the metafile
 * decoder bound to the reader beside the running program.
 */
#include "pictures/picture_decoders.h"

#include "pictures/icon_decoder.h"
#include "pictures/metafile_decoder.h"
#include "pictures/tiff_decoder.h"

PictureDecoders QtPictureDecoders() {
    return {DecodeIcon, MetafileDecoder(MetafileReaderBesideProgram()), DecodeTiff};
}
