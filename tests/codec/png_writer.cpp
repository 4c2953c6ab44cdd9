/*
 * Builds PNG files in memory through libpng's write path and edits finished files byte by byte.
 * BuildPngFile turns a PngFields into a header, an optional PLTE with tRNS alphas or a tRNS
 * colour, and rows packed by PackedRow. libpng filters, compresses and, for Adam7, interlaces
 * those rows, and Append gathers what it emits into the returned vector. Any libpng error ends the
 * process through Fail, so no setjmp point is needed. PngChunks and WithPngSize work on the
 * finished bytes alone: the first lists the chunks, the second rewrites the IHDR size and its CRC
 * with zlib.
 */
#include "png_writer.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A test's own file is always well-formed: any libpng complaint is a fault of the test.
[[noreturn]] void Fail(png_structp, png_const_charp message) {
    std::fprintf(stderr, "BuildPngFile: %s\n", message);
    // libpng requires an error function never to return, and BuildPngFile sets no setjmp point, so
    // aborting is the only way out here.
    std::abort();
}

void Append(png_structp png, png_bytep data, std::size_t length) {
    // The io pointer is the vector given to png_set_write_fn in BuildPngFile, so libpng's output
    // blocks are appended in the order it writes them.
    auto* file = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    file->insert(file->end(), data, data + length);
}

// One row's samples packed as the file holds them: big-endian, several to a byte below 8 bits.
std::vector<std::uint8_t> PackedRow(const PngFields& f, int y) {
    const int perRow = f.width * PngChannels(f.colorType);
    // Zero-filled because sub-byte samples are OR-ed in, which also leaves the last byte's unused
    // low bits zero. For example, 3 grey samples at depth 2 need (6+7)/8 = 1 byte.
    std::vector<std::uint8_t> row((std::size_t(perRow) * f.bitDepth + 7) / 8);
    for (int i = 0; i < perRow; ++i) {
        // at() throws std::out_of_range when samples holds fewer than height rows of perRow
        // values.
        const std::uint16_t sample = f.samples.at(std::size_t(y) * perRow + i);
        if (f.bitDepth == 16) {
            row[2 * i] = sample >> 8;
            row[2 * i + 1] = sample & 0xFF;
        } else {
            const int bit = i * f.bitDepth;
            // Samples are placed from the high bits down. At depth 2, sample i=1 starts at bit 2
            // and is shifted by 8-2-2 = 4, so it lands in bits 5 and 4 of byte 0.
            row[bit / 8] |= sample << (8 - f.bitDepth - bit % 8);
        }
    }
    return row;
}

void PutBig32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = value >> (24 - 8 * i);
}

}  // namespace

int PngChannels(int colorType) {
    // Indexed by PNG colour type. The unused types 1 and 5 give 0, and type 4 (grey and alpha),
    // for example, gives 2.
    const int channels[] = {1, 0, 3, 1, 2, 0, 4};
    return channels[colorType];
}

std::vector<std::uint8_t> BuildPngFile(const PngFields& f) {
    std::vector<std::uint8_t> file;
    // No error pointer or warning function is passed, only Fail.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &file, Append, nullptr);
    png_set_IHDR(png, info, f.width, f.height, f.bitDepth, f.colorType,
                 f.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    // Each palette entry adds one tRNS alpha, so the tRNS chunk always has as many entries as
    // PLTE, opaque ones included.
    for (const TColor32 c : f.palette) {
        palette.push_back({RedComponent(c), GreenComponent(c), BlueComponent(c)});
        alphas.push_back(AlphaComponent(c));
    }
    if (!palette.empty()) {
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    }
    if (f.transparentColor) {
        const std::vector<std::uint16_t>& c = *f.transparentColor;
        png_color_16 color{};
        if (c.size() == 1) color.gray = c[0];
        // png_color_16 holds index, red, green, blue and grey in that order. A vector of any size
        // other than 1 or 3 leaves every field zero.
        if (c.size() == 3) color = {0, c[0], c[1], c[2], 0};
        png_set_tRNS(png, info, nullptr, 0, &color);
    }
    // Writes the signature, IHDR, PLTE and tRNS before any image data, as PNG requires.
    png_write_info(png, info);
    std::vector<std::vector<std::uint8_t>> rows;
    std::vector<png_bytep> rowPointers;
    for (int y = 0; y < f.height; ++y) rows.push_back(PackedRow(f, y));
    // Pointers are taken only after every row exists, so each one points into a finished row
    // buffer.
    for (auto& row : rows) rowPointers.push_back(row.data());
    // This is needed for interlaced files: it makes png_write_image run the seven Adam7 passes
    // over the full rows.
    png_set_interlace_handling(png);
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}

std::vector<PngChunk> PngChunks(const std::vector<std::uint8_t>& file) {
    std::vector<PngChunk> chunks;
    // The search starts past the 8-byte signature and stops once fewer than 8 bytes remain for a
    // length and type.
    for (std::size_t at = 8; at + 8 <= file.size();) {
        // The empty initializer zero-fills type, so type[4] ends the string after the 4-byte
        // memcpy.
        PngChunk chunk{at, 0, {}};
        for (int i = 0; i < 4; ++i) chunk.length = chunk.length << 8 | file[at + i];
        std::memcpy(chunk.type, &file[at + 4], 4);
        chunks.push_back(chunk);
        // Each chunk is a 4-byte length, a 4-byte type, its data and a 4-byte CRC. A 13-byte IHDR
        // at offset 8 is therefore followed by the next chunk at 33.
        at += 12 + std::size_t{chunk.length};
    }
    return chunks;
}

std::vector<std::uint8_t> WithPngSize(std::vector<std::uint8_t> file, std::uint32_t width,
                                      std::uint32_t height) {
    std::uint8_t* ihdr = file.data() + 8;  // IHDR comes first: length, type, 13 bytes, checksum
    PutBig32(ihdr + 8, width);
    PutBig32(ihdr + 12, height);
    // The CRC covers the type and the 13 data bytes, 17 bytes from ihdr+4, and is stored right
    // after the data at ihdr+21. The file must hold at least 33 bytes.
    PutBig32(ihdr + 21, static_cast<std::uint32_t>(crc32(0, ihdr + 4, 17)));
    return file;
}
