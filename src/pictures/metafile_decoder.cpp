#include "pictures/metafile_decoder.h"

#include <QByteArray>
#include <QSvgRenderer>

#include "pictures/metafile_emf.h"
#include "pictures/metafile_wmf.h"
#include "pictures/picture_transparency.h"
#include "raster/exceptions.h"

void DecodeMetafile(std::span<const std::uint8_t> content, TBitmap32& into) {
    const std::optional<std::string> svg = IsEmf(content)   ? EmfToSvg(content)
                                           : IsWmf(content) ? WmfToSvg(content)
                                                            : std::nullopt;
    if (!svg) throw EInvalidGraphic("Metafile is not valid");
    QSvgRenderer renderer(QByteArray::fromStdString(*svg));
    // The converters give the document the picture's own size in pixels.
    const QSize size = renderer.defaultSize();
    if (!renderer.isValid() || size.isEmpty()) throw EInvalidGraphic("Metafile is not valid");
    TransparencyByWhiteAndRed(
        size, [&](QPainter& painter) { renderer.render(&painter, QRectF(QPointF(0, 0), size)); },
        into);
}
