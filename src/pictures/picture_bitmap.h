#pragma once
// Bringing Qt's decoded images into bitmaps, within the bitmap size limits.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <cstdint>
#include <span>

#include "raster/bitmap32.h"

// Throws EOutOfResources when a picture of this size is beyond what a bitmap may hold, so that
// a decoder refuses it before any pixel memory is taken.
void CheckPictureSize(QSize size);

// A new image of this size and format; EOutOfResources where its memory cannot be had (Qt
// returns a null image then, which must never be drawn on or copied from).
QImage AllocateImage(QSize size, QImage::Format format);

// The image's pixels, not premultiplied, as a bitmap of its size; EOutOfResources where the
// memory for either cannot be had.
void CopyImageToBitmap(const QImage& image, TBitmap32& into);

// Qt's reader for one picture format over content that stays where it is.
class ContentImageReader {
  public:
    ContentImageReader(std::span<const std::uint8_t> content, const char* format);
    ContentImageReader(const ContentImageReader&) = delete;
    ContentImageReader& operator=(const ContentImageReader&) = delete;

    QImageReader& Reader() { return reader_; }
    // The current image, refused with EOutOfResources when its announced size is too large or
    // its memory cannot be had; a null image when it cannot be read.
    QImage Read();

  private:
    QByteArray bytes_;
    QBuffer buffer_;
    QImageReader reader_;
};
