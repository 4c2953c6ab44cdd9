#pragma once
// PNG files built in code with libpng, for the kinds a test needs: every colour type, bit depth,
// palette, transparent colour and interlacing.

#include <cstdint>
#include <optional>
#include <vector>

#include "raster/color32.h"

struct PngFields {
    int width = 1;
    int height = 1;
    int colorType = 6;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    int bitDepth = 8;
    bool interlaced = false;
    // Rows from the top, each pixel's channels in the file's order (palette indexes for type 3),
    // each sample as stored at the bit depth.
    std::vector<std::uint16_t> samples = {0, 0, 0, 0};  // by default one transparent pixel
    std::vector<TColor32> palette;  // type 3: red, green, blue and, for the tRNS chunk, alpha
    // Types 0 and 2: the tRNS chunk's colour (the grey sample, or red, green and blue).
    std::optional<std::vector<std::uint16_t>> transparentColor;
};

// The samples a pixel of the colour type holds (a palette index counts as one).
int PngChannels(int colorType);

std::vector<std::uint8_t> BuildPngFile(const PngFields& fields);

// The chunk types and lengths of a PNG file, and where each begins.
struct PngChunk {
    std::size_t offset;  // of its length field
    std::uint32_t length;
    char type[5];
};
std::vector<PngChunk> PngChunks(const std::vector<std::uint8_t>& file);

// The file with the IHDR's width and height replaced, its checksum made right again.
std::vector<std::uint8_t> WithPngSize(std::vector<std::uint8_t> file, std::uint32_t width,
                                      std::uint32_t height);
