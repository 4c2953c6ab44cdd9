/*
 * Recognizes placeable and standard WMF content by their headers and runs libwmf's SVG device over
 * it. Convert creates the API object, opens the bytes from memory, and scans them for the drawn
 * extent. It then picks the frame (the placeable header's box or the scanned extent), sets that
 * frame and the pixel size on the SVG device, and plays the records. Two callbacks collect the
 * emitted text into a string. Once created, the API object is destroyed on every path.
 */
#include "metafile_reader/metafile_wmf.h"

#include <libwmf/api.h>
#include <libwmf/svg.h>

#include <cmath>
#include <vector>

#include "metafile_reader/metafile_bytes.h"

namespace {

// A placeable metafile opens with this 32-bit key and a 22-byte header, and its standard header
// follows right after.
constexpr std::uint32_t PlaceableKey = 0x9AC6CDD7;
constexpr std::size_t PlaceableHeaderBytes = 22;
constexpr std::size_t StandardHeaderBytes = 18;
constexpr double PointsPerInch = 72;  // libwmf's device units
constexpr double PixelsPerInch = 96;

bool StandardHeaderAt(std::span<const std::uint8_t> content, std::size_t offset) {
    if (content.size() < offset + StandardHeaderBytes) return false;
    const std::uint16_t type = ReadU16(content, offset);
    const std::uint16_t headerWords = ReadU16(content, offset + 2);
    const std::uint16_t version = ReadU16(content, offset + 4);
    // Only types 1 and 2, a header of 9 16-bit words (18 bytes), and versions 0x0100 or 0x0300 are
    // taken as WMF.
    return (type == 1 || type == 2) && headerWords == 9 && (version == 0x0100 || version == 0x0300);
}

bool IsPlaceable(std::span<const std::uint8_t> content) {
    return content.size() >= PlaceableHeaderBytes && ReadU32(content, 0) == PlaceableKey;
}

// The frame to draw, in libwmf's device units, and the picture's size in pixels.
struct Frame {
    wmfD_Rect Device;
    unsigned Width;
    unsigned Height;
};

std::optional<Frame> PlaceableFrame(std::span<const std::uint8_t> content) {
    // The box edges are signed 16-bit values held in int, so the difference cannot overflow: at
    // most 32767 - (-32768) = 65535.
    const int width = ReadI16(content, 10) - ReadI16(content, 6);
    const int height = ReadI16(content, 12) - ReadI16(content, 8);
    const int inch = ReadU16(content, 14);
    // An empty or inverted box, or a units-per-inch value of zero (which would divide below),
    // yields nothing.
    if (width <= 0 || height <= 0 || inch == 0) return std::nullopt;
    // Drawing coordinates are relative to the box's top-left corner.
    const wmfD_Rect device{{0, 0},
                           {static_cast<float>(width * PointsPerInch / inch),
                            static_cast<float>(height * PointsPerInch / inch)}};
    // For example, a box 1440 units wide at 1440 units per inch is 72 device points and lround(96)
    // = 96 pixels.
    return Frame{device, static_cast<unsigned>(std::lround(width * PixelsPerInch / inch)),
                 static_cast<unsigned>(std::lround(height * PixelsPerInch / inch))};
}

// A standard metafile names no size: what it draws is its extent.
std::optional<Frame> DrawnFrame(const wmfD_Rect& drawn) {
    // The scanned extent is in libwmf's points; at 96 pixels per inch, 72 points become 96 pixels.
    const double width = (drawn.BR.x - drawn.TL.x) * PixelsPerInch / PointsPerInch;
    const double height = (drawn.BR.y - drawn.TL.y) * PixelsPerInch / PointsPerInch;
    // The negated form also refuses NaN extents. The lower bound refuses sizes that would round to
    // 0, and the upper bound keeps the unsigned conversion in range.
    if (!(width >= 0.5 && height >= 0.5) || width > 1e9 || height > 1e9) return std::nullopt;
    return Frame{drawn, static_cast<unsigned>(std::lround(width)),
                 static_cast<unsigned>(std::lround(height))};
}

int AppendText(char* text, void* context) {
    // The output stream's write callback: context is the std::string set up in Convert, and each
    // piece of text the device emits is appended to it.
    static_cast<std::string*>(context)->append(text);
    return 0;
}

// The same stream's reset callback, which empties the collected text.
int ClearText(void* context) {
    static_cast<std::string*>(context)->clear();
    return 0;
}

// Runs libwmf's SVG device over the content.
std::optional<std::string> Convert(std::span<const std::uint8_t> bytes, bool placeable) {
    // The library reads a mutable buffer.
    std::vector<unsigned char> content(bytes.begin(), bytes.end());
    wmfAPI_Options options{};
    // Selects libwmf's SVG device; WMF_OPT_FUNCTION in the flags makes the library use it.
    options.function = wmf_svg_function;
    const unsigned long flags =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    wmfAPI* api = nullptr;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        // Creation can fail after the API object was allocated, so it is destroyed here as well.
        if (api != nullptr) wmf_api_destroy(api);
        return std::nullopt;
    }
    std::string svg;
    // The stream passes svg to both callbacks as their context.
    wmfStream output{&svg, AppendText, ClearText};
    wmfD_Rect drawn{};
    // Scanning comes before the frame is chosen, because a standard metafile's size comes only
    // from the extent the scan reports.
    bool ok = wmf_mem_open(api, content.data(), static_cast<long>(content.size())) == wmf_E_None &&
              wmf_scan(api, 0, &drawn) == wmf_E_None;
    // A failed open or scan gives no frame. Placeable content takes its box from the copied header
    // bytes.
    const std::optional<Frame> frame = !ok         ? std::nullopt
                                       : placeable ? PlaceableFrame(content)
                                                   : DrawnFrame(drawn);
    if (frame) {
        // The device must be set up before playing: the output stream, the frame in device units,
        // and the pixel width and height the SVG carries.
        wmf_svg_t* device = WMF_SVG_GetData(api);
        device->out = &output;
        device->bbox = frame->Device;
        device->width = frame->Width;
        device->height = frame->Height;
        // ok was true to get here, so from now on it reflects playback alone.
        ok = wmf_play(api, 0, &drawn) == wmf_E_None;
    }
    // Destroyed whether or not playback worked. svg is a local string and outlives the library's
    // state.
    wmf_api_destroy(api);
    if (!frame || !ok) return std::nullopt;
    return svg;
}

}  // namespace

bool IsWmf(std::span<const std::uint8_t> content) {
    // A placeable file must also carry a valid standard header right after its 22 bytes.
    // Otherwise, the standard header must start at byte 0.
    return IsPlaceable(content) ? StandardHeaderAt(content, PlaceableHeaderBytes)
                                : StandardHeaderAt(content, 0);
}

std::optional<std::string> WmfToSvg(std::span<const std::uint8_t> content) {
    if (!IsWmf(content)) return std::nullopt;
    // The kind is passed on so that Convert picks either the header box or the scanned extent.
    return Convert(content, IsPlaceable(content));
}
