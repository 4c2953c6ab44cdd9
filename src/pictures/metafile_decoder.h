#pragma once
// Metafiles (wmf, emf), drawn by the metafile reader, a program of its own.

#include <chrono>
#include <string>

#include "files/codec/item_file_reader.h"

// The decoder that runs the reader at readerPath for each metafile: the metafile drawn at its
// size by the white-and-red test. Content that is neither kind, or cannot be drawn, or a reader
// that fails, crashes or takes longer than timeLimit, throws EInvalidGraphic("Metafile is not
// valid"); memory that cannot be had, here or in the reader, EOutOfResources.
PictureDecoder MetafileDecoder(std::string readerPath,
                               std::chrono::milliseconds timeLimit = std::chrono::seconds(10));

// Where the reader is installed: libexec/quillmere/metafile-reader beside the running program's
// bin folder, in an installation and in the build tree alike.
std::string MetafileReaderBesideProgram();
