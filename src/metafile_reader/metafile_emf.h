#pragma once
// Enhanced metafiles (EMF), converted to SVG by libemf2svg.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// Whether the content begins with an EMF header record (" EMF" at offset 40).
bool IsEmf(std::span<const std::uint8_t> content);

// The drawing as SVG text whose width and height are the picture's size in pixels at 96 dpi,
// from the header's frame (0.01 mm), or its bounds when the frame is empty. Nothing when the
// records do not hold together or cannot be drawn.
std::optional<std::string> EmfToSvg(std::span<const std::uint8_t> content);
