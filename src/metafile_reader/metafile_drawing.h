#pragma once
// Metafiles (wmf, emf) drawn: the content tells the kind, a metafile library converts it to SVG,
// and Qt draws that at the picture's own size.

#include <QSize>
#include <QSvgRenderer>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "raster/bitmap32.h"

// The drawing as SVG whose width and height are the picture's size in pixels; nothing when the
// content is neither kind or cannot be converted.
std::optional<std::string> MetafileToSvg(std::span<const std::uint8_t> content);

// A converted metafile ready to draw; needs the application object, for the fonts.
class MetafileDrawing {
  public:
    // Throws EInvalidGraphic("Metafile is not valid") where Qt cannot draw the SVG or it has no
    // size.
    explicit MetafileDrawing(const std::string& svg);

    QSize Size() const { return size_; }

    // The picture by the white-and-red test. Sizes beyond the bitmap limits, and memory that
    // cannot be had, throw EOutOfResources.
    void Draw(TBitmap32& into);

  private:
    QSvgRenderer renderer_;
    QSize size_;
};
