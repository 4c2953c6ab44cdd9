/*
 * Decodes metafiles by running a separate reader program on the content and reading back a raw
 * bitmap. The reader sends two 32-bit values for width and height, then width times height 32-bit
 * pixels. Its exit status, read through Wait, decides whether a failure is reported as lack of
 * memory or as invalid content. MetafileDecoder wraps this in a decoder bound to a reader path and
 * a time limit.
 */
#include "pictures/metafile_decoder.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "pictures/child_process.h"
#include "pictures/metafile_reader_status.h"
#include "raster/exceptions.h"

#ifndef QUILLMERE_METAFILE_READER_FROM_BIN
#error "QUILLMERE_METAFILE_READER_FROM_BIN: the reader's path from the program's folder"
#endif

namespace {

[[noreturn]] void NotValid() {
    throw EInvalidGraphic("Metafile is not valid");
}

void Decode(const std::string& readerPath, std::chrono::milliseconds timeLimit,
            std::span<const std::uint8_t> content, TBitmap32& into) {
    ChildProcess reader(readerPath, content, timeLimit);
    if (!reader.Started()) NotValid();
    std::uint32_t size[2];
    if (!reader.Read(size, sizeof size)) {
        // Without a size, only an exit status of OutOfResources is reported as such. A crash, a
        // timeout or any other status counts as invalid content.
        if (reader.Wait() == MetafileReaderStatus::OutOfResources) throw EOutOfResources();
        NotValid();
    }
    // Sizes outside the bitmap limits are refused before any memory is taken here.
    if (!TBitmap32::FitsLimit(size[0], size[1])) NotValid();
    TBitmap32 picture;
    // Where this process cannot have the memory, the reader is stopped before it draws.
    picture.SetSizeForOverwrite(static_cast<int>(size[0]), static_cast<int>(size[1]));
    // The reader is waited on even when this read fails, so its status can still reveal a memory
    // failure.
    const bool complete = reader.Read(picture.Bits(), picture.PixelCount() * sizeof(TColor32));
    const std::optional<int> status = reader.Wait();
    if (status == MetafileReaderStatus::OutOfResources) throw EOutOfResources();
    // The bitmap is handed over only with both the full pixel block and a Drawn status.
    if (!complete || status != MetafileReaderStatus::Drawn) NotValid();
    into.TakePixels(picture);
}

}  // namespace

PictureDecoder MetafileDecoder(std::string readerPath, std::chrono::milliseconds timeLimit) {
    return [readerPath = std::move(readerPath), timeLimit](std::span<const std::uint8_t> content,
                                                           TBitmap32& into) {
        Decode(readerPath, timeLimit, content, into);
    };
}

std::string MetafileReaderBesideProgram() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // lexically_normal folds relative steps, such as "..", into a plain path without touching the
    // filesystem.
    return (program.parent_path() / QUILLMERE_METAFILE_READER_FROM_BIN).lexically_normal().string();
}
