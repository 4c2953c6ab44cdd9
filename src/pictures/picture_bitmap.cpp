#include "pictures/picture_bitmap.h"

#include <algorithm>
#include <cstddef>

#include "raster/exceptions.h"

void CheckPictureSize(QSize size) {
    if (!TBitmap32::FitsLimit(std::max(size.width(), 0), std::max(size.height(), 0))) {
        throw EOutOfResources();
    }
}

QImage AllocateImage(QSize size, QImage::Format format) {
    QImage image(size, format);
    if (image.isNull() && !size.isEmpty()) throw EOutOfResources();
    return image;
}

void CopyImageToBitmap(const QImage& image, TBitmap32& into) {
    CheckPictureSize(image.size());
    // Format_ARGB32 holds each pixel as the native 32-bit value $AARRGGBB, as TColor32 does.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull() && !image.isNull()) throw EOutOfResources();
    into.SetSizeForOverwrite(argb.width(), argb.height());
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const TColor32*>(argb.constScanLine(y));
        std::copy(row, row + argb.width(), into.ScanLine(y));
    }
}

ContentImageReader::ContentImageReader(std::span<const std::uint8_t> content, const char* format)
    : bytes_(QByteArray::fromRawData(reinterpret_cast<const char*>(content.data()),
                                     static_cast<qsizetype>(content.size()))),
      buffer_(&bytes_),
      reader_(&buffer_, format) {
    buffer_.open(QIODevice::ReadOnly);
    reader_.setDecideFormatFromContent(false);
    // Qt's own limit is lower than a bitmap's; the bitmap limits are checked here instead.
    constexpr std::size_t mebibyte = std::size_t{1} << 20;
    reader_.setAllocationLimit(static_cast<int>(TBitmap32::MaxPixels * 4 / mebibyte));
}

QImage ContentImageReader::Read() {
    const QSize announced = reader_.size();
    if (announced.isValid()) CheckPictureSize(announced);
    QImage image = reader_.read();
    // Qt reports memory it could not have as unreadable data: where an image of the announced
    // size cannot be had either, memory is what failed.
    if (image.isNull() && announced.isValid()) AllocateImage(announced, QImage::Format_ARGB32);
    return image;
}
