// Feeds arbitrary bytes to the item reader, named with an extension chosen by the last byte
// (headers stay whole) so that the "BM" path and every extension path are reached. Built twice:
// with stand-ins for the decoders of other kinds, and with the real ones where they are built.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "files/codec/item_reader.h"
#include "raster/exceptions.h"
#ifdef QUILLMERE_FUZZ_PICTURE_DECODERS
#include "pictures/picture_decoders.h"
#endif

namespace {

#ifdef QUILLMERE_FUZZ_PICTURE_DECODERS
PictureDecoders Decoders() {
    return QtPictureDecoders();
}
#else
// Stands in for a decoder of another kind: reads every byte it is given, so that content that
// does not lie where it is said to is found, then refuses.
void RefuseContent(std::span<const std::uint8_t> content, TBitmap32&) {
    [[maybe_unused]] volatile std::uint8_t last = 0;
    for (std::uint8_t b : content) last = b;
    throw EInvalidGraphic("Icon image is not valid");
}
PictureDecoders Decoders() {
    return {RefuseContent, RefuseContent, {}};
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::array<std::string, 9> names = {"item.bmp",  "item.BMP", "item.ico",
                                                     "item.wmf",  "item.emf", "item.tif",
                                                     "item.tiff", "item.png", "item"};
    const std::string& name = names[size == 0 ? 0 : data[size - 1] % names.size()];
    MemorySource source({data, size});
    static const PictureDecoders decoders = Decoders();
    try {
        ReadItem(source, name, decoders);
    } catch (const Exception&) {
        // A clear message is the expected outcome for most inputs.
    }
    return 0;
}
