#pragma once
// Windows metafiles (WMF), placeable or standard, converted to SVG by libwmf.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// Whether the content begins with a placeable header or a standard metafile header.
bool IsWmf(std::span<const std::uint8_t> content);

// The drawing as SVG text whose width and height are the picture's size in pixels at 96 dpi:
// a placeable metafile's bounding box in its units per inch, a standard one's drawn extent.
// Nothing when the content cannot be drawn.
std::optional<std::string> WmfToSvg(std::span<const std::uint8_t> content);
