// Feeds arbitrary bytes to the PNG decoder. Chunk checksums would stop nearly every mutation at
// the first chunk it touches, so inputs whose last byte is even have theirs made right first:
// the fuzzer then reaches the decoding behind them, and the odd half still tries the checksums.

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "files/codec/png_decoder.h"
#include "raster/exceptions.h"

namespace {

std::uint32_t Big32(const std::uint8_t* at) {
    return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 |
           at[3];
}

// Every whole chunk's checksum recomputed over its type and data.
void FixChecksums(std::vector<std::uint8_t>& file) {
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint64_t length = Big32(&file[at]);
        if (length > file.size() - at - 12) return;
        const std::size_t end = at + 8 + static_cast<std::size_t>(length);
        const auto crc = static_cast<std::uint32_t>(crc32(0, &file[at + 4], length + 4));
        for (int i = 0; i < 4; ++i) file[end + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        at = end + 4;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> file(data, data + size);
    if (size > 0 && data[size - 1] % 2 == 0) FixChecksums(file);
    MemorySource source(file);
    try {
        DecodePng(source);
    } catch (const Exception&) {
        // A clear message is the expected outcome for most inputs.
    }
    return 0;
}
