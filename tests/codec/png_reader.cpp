#include "png_reader.h"

#include <png.h>

#include <bit>
#include <stdexcept>

// Blue, green, red and alpha bytes are a TColor32 in memory here.
static_assert(std::endian::native == std::endian::little);

ReferencePicture ReadPng(const std::string& fileName) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, fileName.c_str())) {
        throw std::runtime_error(fileName + ": " + image.message);
    }
    // 16-bit references hold plain values, as the 8-bit ones do: no gamma to undo.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    image.format = PNG_FORMAT_BGRA;
    ReferencePicture picture{static_cast<int>(image.width), static_cast<int>(image.height),
                             std::vector<TColor32>(std::size_t{image.width} * image.height)};
    if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        throw std::runtime_error(fileName + ": " + image.message);
    }
    return picture;
}
