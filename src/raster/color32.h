#pragma once
// Pixels and window-system colours.

#include <array>
#include <cstdint>
#include <string_view>

// A 32-bit pixel, $AARRGGBB: blue in bits 0-7, green 8-15, red 16-23, alpha 24-31.
using TColor32 = std::uint32_t;

// A window-system colour, $00BBGGRR; a negative value names a system colour by its low byte.
using TColor = std::int32_t;

constexpr TColor32 Color32(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                           std::uint8_t alpha = 0xFF) {
    return (TColor32{alpha} << 24) | (TColor32{red} << 16) | (TColor32{green} << 8) | blue;
}
constexpr std::uint8_t AlphaComponent(TColor32 c) {
    return static_cast<std::uint8_t>(c >> 24);
}
constexpr std::uint8_t RedComponent(TColor32 c) {
    return (c >> 16) & 0xFF;
}
constexpr std::uint8_t GreenComponent(TColor32 c) {
    return (c >> 8) & 0xFF;
}
constexpr std::uint8_t BlueComponent(TColor32 c) {
    return c & 0xFF;
}

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clBtnFace = clSystemColor | 15;

// The current value of a system colour, $00BBGGRR; an unknown index gives black.
TColor ColorToRGB(TColor color);

// System colour resolved, red and blue swapped, alpha 255.
TColor32 Color32(TColor color);

struct StandardColor {
    std::string_view Name;
    TColor Value;
};

// The sixteen standard colours in the order a colour list shows them.
extern const std::array<StandardColor, 16> StandardColors;
