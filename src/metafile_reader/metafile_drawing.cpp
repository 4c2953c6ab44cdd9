/*
 * Turns metafile bytes into SVG text and draws that SVG into a bitmap with Qt's SVG renderer. The
 * EMF converter is tried first, then the WMF one. A MetafileDrawing takes its size from the SVG's
 * default size, and Draw renders it twice through the white-and-red test to derive alpha.
 */
#include "metafile_reader/metafile_drawing.h"

#include <QByteArray>

#include "metafile_reader/metafile_emf.h"
#include "metafile_reader/metafile_wmf.h"
#include "pictures/picture_transparency.h"
#include "raster/exceptions.h"

std::optional<std::string> MetafileToSvg(std::span<const std::uint8_t> content) {
    // EMF is tested first. Content that passes neither signature test yields nothing, and neither
    // converter is called.
    return IsEmf(content) ? EmfToSvg(content) : IsWmf(content) ? WmfToSvg(content) : std::nullopt;
}

MetafileDrawing::MetafileDrawing(const std::string& svg)
    : renderer_(QByteArray::fromStdString(svg)), size_(renderer_.defaultSize()) {
    // The converters give the document the picture's own size in pixels.
    if (!renderer_.isValid() || size_.isEmpty()) throw EInvalidGraphic("Metafile is not valid");
}

void MetafileDrawing::Draw(TBitmap32& into) {
    // The lambda renders from the origin at the stored size, so the SVG fills the whole canvas
    // that the transparency test allocates.
    TransparencyByWhiteAndRed(
        size_, [&](QPainter& painter) { renderer_.render(&painter, QRectF(QPointF(0, 0), size_)); },
        into);
}
