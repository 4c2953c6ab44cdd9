#include "png_reader.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <stdexcept>

#include "bitmap_fixture.h"

namespace {

std::uint32_t Big32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

struct PngChunks {
    int width = 0, height = 0, depth = 0, colorType = 0, interlace = 0;
    std::vector<std::uint8_t> data, palette, transparency;
};

PngChunks Parse(const std::vector<std::uint8_t>& file) {
    PngChunks png;
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = Big32(&file[at]);
        const std::string type(file.begin() + at + 4, file.begin() + at + 8);
        const std::uint8_t* body = &file[at + 8];
        if (type == "IHDR") {
            png.width = Big32(body);
            png.height = Big32(body + 4);
            png.depth = body[8];
            png.colorType = body[9];
            png.interlace = body[12];
        } else if (type == "IDAT") {
            png.data.insert(png.data.end(), body, body + length);
        } else if (type == "PLTE") {
            png.palette.assign(body, body + length);
        } else if (type == "tRNS") {
            png.transparency.assign(body, body + length);
        }
        at += 12 + length;
    }
    if (png.interlace != 0) throw std::runtime_error("interlaced PNG");
    return png;
}

int Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Undoes the row filters in place; returns the rows without their filter bytes.
std::vector<std::uint8_t> Unfilter(const std::vector<std::uint8_t>& raw, std::size_t stride,
                                   int height, int pixelBytes) {
    std::vector<std::uint8_t> rows(stride * height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t filter = raw[y * (stride + 1)];
        const std::uint8_t* in = &raw[y * (stride + 1) + 1];
        std::uint8_t* out = &rows[y * stride];
        const std::uint8_t* up = y > 0 ? out - stride : nullptr;
        for (std::size_t i = 0; i < stride; ++i) {
            const int a = i >= std::size_t(pixelBytes) ? out[i - pixelBytes] : 0;
            const int b = up ? up[i] : 0;
            const int c = up && i >= std::size_t(pixelBytes) ? up[i - pixelBytes] : 0;
            const int predictor[] = {0, a, b, (a + b) / 2, Paeth(a, b, c)};
            out[i] = static_cast<std::uint8_t>(in[i] + predictor[filter]);
        }
    }
    return rows;
}

}  // namespace

ReferencePicture ReadPng(const std::string& fileName) {
    const PngChunks png = Parse(ReadWholeFile(fileName));
    const int channels = std::array{1, 0, 3, 1, 2, 0, 4}.at(png.colorType);
    const std::size_t stride = (std::size_t(png.width) * channels * png.depth + 7) / 8;
    std::vector<std::uint8_t> raw((stride + 1) * png.height);
    uLongf rawLength = raw.size();
    if (uncompress(raw.data(), &rawLength, png.data.data(), png.data.size()) != Z_OK ||
        rawLength != raw.size()) {
        throw std::runtime_error("bad PNG data in " + fileName);
    }
    const int pixelBytes = std::max(1, channels * png.depth / 8);
    const std::vector<std::uint8_t> rows = Unfilter(raw, stride, png.height, pixelBytes);

    ReferencePicture picture{png.width, png.height, {}};
    for (int y = 0; y < png.height; ++y) {
        const std::uint8_t* row = &rows[y * stride];
        for (int x = 0; x < png.width; ++x) {
            std::array<int, 4> sample{};  // scaled to 8 bits
            for (int c = 0; c < channels; ++c) {
                const std::size_t bit = (std::size_t(x) * channels + c) * png.depth;
                const int value = png.depth >= 8 ? row[bit / 8]
                                                 : (row[bit / 8] >> (8 - png.depth - bit % 8)) &
                                                       ((1 << png.depth) - 1);
                const bool indexed = png.colorType == 3;
                sample[c] =
                    png.depth >= 8 || indexed ? value : value * 255 / ((1 << png.depth) - 1);
            }
            TColor32 color = 0;
            switch (png.colorType) {
                case 0:
                    color = Color32(sample[0], sample[0], sample[0]);
                    break;
                case 2:
                    color = Color32(sample[0], sample[1], sample[2]);
                    break;
                case 4:
                    color = Color32(sample[0], sample[0], sample[0], sample[1]);
                    break;
                case 6:
                    color = Color32(sample[0], sample[1], sample[2], sample[3]);
                    break;
                case 3: {
                    const std::size_t i = sample[0];
                    const int alpha = i < png.transparency.size() ? png.transparency[i] : 255;
                    color = Color32(png.palette.at(3 * i), png.palette.at(3 * i + 1),
                                    png.palette.at(3 * i + 2), alpha);
                    break;
                }
            }
            picture.pixels.push_back(color);
        }
    }
    return picture;
}
