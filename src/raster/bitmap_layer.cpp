/*
 * Places a TBitmap32 in view coordinates and composites it into a view buffer. Bitmap changes and
 * layer setters become repaint requests for the rounded destination rectangle. DrawTo walks the
 * clipped rows, copying bitmap rows directly at 1:1 size or gathering nearest source pixels
 * otherwise, then combines each row by the bitmap's draw mode.
 */
#include "raster/bitmap_layer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "raster/combine.h"
#include "raster/stretch.h"

namespace {

// Beyond the longest side plus any offset, yet small enough that widths (up to twice this)
// stay in an int.
constexpr double CoordinateLimit = 1 << 29;

int RoundCoordinate(double value) {
    if (std::isnan(value)) return 0;
    // nearbyint rounds half to even under the default rounding mode.
    return static_cast<int>(std::nearbyint(std::clamp(value, -CoordinateLimit, CoordinateLimit)));
}

void CombineLine(const TBitmap32& bitmap, const TColor32* source, TColor32* destination,
                 int count) {
    switch (bitmap.DrawMode()) {
        case dmOpaque:
            OpaqueLine(source, destination, count);
            break;
        case dmBlend:
            BlendLine(source, destination, count, bitmap.MasterAlpha());
            break;
        case dmTransparent:
            TransparentLine(source, destination, count, bitmap.OuterColor());
            break;
    }
}

}  // namespace

TBitmapLayer::TBitmapLayer(std::function<void(const TRect&)> repaint)
    : repaint_(std::move(repaint)) {
    // The lambda captures this, which stays valid because the layer can be neither copied nor
    // moved. The notified area is ignored in favour of the whole destination, since bitmap pixels
    // reach the view only through that rectangle.
    bitmap_.SetOnChange([this](const TRect&) { repaint_(DestinationRect()); });
}

void TBitmapLayer::SetLocation(const TFloatRect& location) {
    if (location == location_) return;
    // Computed before the assignment, so both the vacated and the newly covered rectangle are
    // repainted.
    const TRect old = DestinationRect();
    location_ = location;
    repaint_(old);
    repaint_(DestinationRect());
}

void TBitmapLayer::SetScaled(bool scaled) {
    if (scaled == scaled_) return;
    scaled_ = scaled;
    repaint_(DestinationRect());
}

void TBitmapLayer::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    repaint_(DestinationRect());
}

TRect TBitmapLayer::DestinationRect() const {
    return {RoundCoordinate(location_.Left), RoundCoordinate(location_.Top),
            RoundCoordinate(location_.Right), RoundCoordinate(location_.Bottom)};
}

void TBitmapLayer::DrawTo(TBitmap32& buffer, const TRect& clip) const {
    if (bitmap_.Empty()) return;
    if (bitmap_.DrawMode() == dmBlend && bitmap_.MasterAlpha() == 0) return;
    const TRect target = DestinationRect();
    // The triple intersection keeps every written pixel inside the buffer and every read inside
    // the bitmap.
    const TRect area = Intersection(Intersection(target, clip), buffer.BoundsRect());
    if (area.IsEmpty()) return;
    const int count = area.Width();

    // Equal sizes need no resampling; with the target at left 10 and area.Left 15, reading starts
    // at source column 5.
    if (target.Width() == bitmap_.Width() && target.Height() == bitmap_.Height()) {
        for (int y = area.Top; y < area.Bottom; ++y) {
            const TColor32* source = bitmap_.ScanLine(y - target.Top) + (area.Left - target.Left);
            CombineLine(bitmap_, source, buffer.ScanLine(y) + area.Left, count);
        }
        return;
    }

    // Column indices are computed once for the clipped span and reused on every row. Each row is
    // gathered into a contiguous temporary, because the combine functions take plain pixel runs.
    const std::vector<int> columns =
        NearestSourceIndices(area.Left - target.Left, count, bitmap_.Width(), target.Width());
    std::vector<TColor32> row(count);
    for (int y = area.Top; y < area.Bottom; ++y) {
        const TColor32* source =
            bitmap_.ScanLine(NearestSourceIndex(y - target.Top, bitmap_.Height(), target.Height()));
        for (int i = 0; i < count; ++i) row[i] = source[columns[i]];
        CombineLine(bitmap_, row.data(), buffer.ScanLine(y) + area.Left, count);
    }
}
