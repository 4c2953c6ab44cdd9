/*
 * Builds unsigned and signed integers from a byte span, with the lowest-addressed byte least
 * significant, whatever the machine's own byte order.
 */
#pragma once
// Little-endian fields of metafile records; callers check the bounds first.

#include <cstddef>
#include <cstdint>
#include <span>

inline std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

inline std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return ReadU16(bytes, offset) | std::uint32_t{ReadU16(bytes, offset + 2)} << 16;
}

inline std::int32_t ReadI32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::int32_t>(ReadU32(bytes, offset));
}

inline std::int16_t ReadI16(std::span<const std::uint8_t> bytes, std::size_t offset) {
    // The cast turns values above the signed maximum into negatives: for example, bytes FE FF read
    // as 65534, which becomes -2.
    return static_cast<std::int16_t>(ReadU16(bytes, offset));
}
