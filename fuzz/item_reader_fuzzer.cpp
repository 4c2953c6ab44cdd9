// Feeds arbitrary bytes to the item reader, named with an extension chosen by the first byte so
// that the "BM" path and every extension path are reached.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "files/codec/item_reader.h"
#include "raster/exceptions.h"

namespace {

// Stands in for a decoder of another kind: reads every byte it is given, then refuses.
void RefuseContent(std::span<const std::uint8_t> content, TBitmap32&) {
    unsigned sum = 0;
    for (std::uint8_t b : content) sum += b;
    if (sum != 0 || content.empty()) throw EInvalidGraphic("Icon image is not valid");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::array<std::string, 9> names = {"item.bmp",  "item.BMP", "item.ico",
                                                     "item.wmf",  "item.emf", "item.tif",
                                                     "item.tiff", "item.png", "item"};
    const std::string& name = names[size == 0 ? 0 : data[0] % names.size()];
    MemorySource source({data, size});
    const PictureDecoders decoders{RefuseContent, RefuseContent, {}};
    try {
        ReadItem(source, name, decoders);
    } catch (const Exception&) {
        // A clear message is the expected outcome for most inputs.
    }
    return 0;
}
