/*
 * Recognizes EMF content by its first record and signature, checks that the header and the record
 * chain are sound, works out the picture's pixel size, and hands a copy of the bytes to emf2svg.
 * EmfToSvg runs these steps in that order, and any failed step yields nothing. The size comes from
 * the header's frame, in hundredths of a millimetre at 96 pixels per inch. When the frame is
 * empty, the inclusive device bounds are used instead.
 */
#include "metafile_reader/metafile_emf.h"

#include <emf2svg.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "metafile_reader/metafile_bytes.h"

namespace {

// Every fixed header offset read in this file ends below this size. IsEmf refuses shorter content,
// so those reads stay inside it.
constexpr std::size_t HeaderBytes = 88;
constexpr std::uint32_t HeaderRecord = 1;
constexpr std::uint32_t EndRecord = 14;
constexpr std::uint32_t Signature = 0x464D4520;  // " EMF"
constexpr double HundredthsOfMmPerInch = 2540;
constexpr double PixelsPerInch = 96;

struct Size {
    double Width;
    double Height;
};

// The header's own record and its description stay inside it, and the records that follow
// chain without gaps or overlaps up to the end record.
bool RecordsHoldTogether(std::span<const std::uint8_t> content) {
    // The header must cover the fixed fields, stay word-aligned and fit in the content, because
    // the record walk starts right after it.
    const std::uint32_t headerSize = ReadU32(content, 4);
    if (headerSize < HeaderBytes || headerSize % 4 != 0 || headerSize > content.size()) {
        return false;
    }
    // Read as 64-bit so that the offset plus two bytes per character cannot overflow.
    const std::uint64_t descriptionChars = ReadU32(content, 64);
    const std::uint64_t descriptionOffset = ReadU32(content, 68);
    if (descriptionChars != 0 && (descriptionOffset < HeaderBytes ||
                                  descriptionOffset + 2 * descriptionChars > headerSize)) {
        return false;
    }
    // Each record needs its 8-byte type and size. A trailing fragment shorter than that ends the
    // loop, and so does running out of records before the end record; both are refused.
    for (std::size_t offset = headerSize; offset + 8 <= content.size();) {
        const std::uint32_t type = ReadU32(content, offset);
        const std::uint32_t size = ReadU32(content, offset + 4);
        // Subtracting from content.size() rather than adding to offset avoids overflow. A size
        // under 8, such as 0, would stop offset from advancing and loop forever.
        if (size < 8 || size % 4 != 0 || size > content.size() - offset) return false;
        // The end record's own size is checked before it counts. Bytes after it are not examined.
        if (type == EndRecord) return true;
        offset += size;
    }
    return false;
}

double Extent(std::span<const std::uint8_t> content, std::size_t low, std::size_t high) {
    // Computed in double, so a difference such as 2147483647 - (-2147483648) cannot overflow.
    return static_cast<double>(ReadI32(content, high)) - ReadI32(content, low);
}

// The frame's right and bottom edges lie outside the picture; the bounds' lie inside it.
std::optional<Size> PictureSize(std::span<const std::uint8_t> content) {
    // A frame from 0 to 2540 is one inch wide, so it gives 2540 * 96 / 2540 = 96 pixels.
    const double frameWidth = Extent(content, 24, 32);
    const double frameHeight = Extent(content, 28, 36);
    if (frameWidth > 0 && frameHeight > 0) {
        return Size{std::round(frameWidth * PixelsPerInch / HundredthsOfMmPerInch),
                    std::round(frameHeight * PixelsPerInch / HundredthsOfMmPerInch)};
    }
    // Bounds are inclusive: left 0 and right 99 give 100 pixels. An empty or inverted frame falls
    // through to here.
    const double boundsWidth = Extent(content, 8, 16) + 1;
    const double boundsHeight = Extent(content, 12, 20) + 1;
    if (boundsWidth > 0 && boundsHeight > 0) return Size{boundsWidth, boundsHeight};
    return std::nullopt;
}

std::optional<std::string> Convert(std::span<const std::uint8_t> bytes, Size size) {
    // The library reads a mutable buffer.
    std::vector<char> content(bytes.begin(), bytes.end());
    // The option takes a mutable char pointer, so a writable empty array is passed rather than a
    // literal.
    char noNamespace[] = "";
    generatorOptions options{};
    options.nameSpace = noNamespace;
    options.svgDelimiter = true;
    // The computed pixel size becomes the SVG's width and height, which MetafileDrawing later
    // reads as its default size.
    options.imgWidth = size.Width;
    options.imgHeight = size.Height;
    char* svg = nullptr;
    std::size_t svgLength = 0;
    const int converted = emf2svg(content.data(), content.size(), &svg, &svgLength, &options);
    std::optional<std::string> text;
    // Success needs both a non-zero result and an output buffer. The reported length bounds the
    // copy.
    if (converted != 0 && svg != nullptr) text.emplace(svg, svgLength);
    // Freed on both paths; std::free on a null pointer does nothing.
    std::free(svg);
    return text;
}

}  // namespace

bool IsEmf(std::span<const std::uint8_t> content) {
    // The size is checked first so the reads stay in range. The first record must be the header
    // (type 1) with the signature at offset 40.
    return content.size() >= HeaderBytes && ReadU32(content, 0) == HeaderRecord &&
           ReadU32(content, 40) == Signature;
}

std::optional<std::string> EmfToSvg(std::span<const std::uint8_t> content) {
    // IsEmf is checked again so this function stands on its own. RecordsHoldTogether relies on the
    // header length that IsEmf guarantees.
    if (!IsEmf(content) || !RecordsHoldTogether(content)) return std::nullopt;
    const std::optional<Size> size = PictureSize(content);
    // Rounding can turn a tiny frame into 0 pixels. For example, a frame 10 hundredths of a
    // millimetre wide gives round(0.378) = 0, which is refused here.
    if (!size || size->Width < 1 || size->Height < 1) return std::nullopt;
    return Convert(content, *size);
}
