/*
 * Keeps the view buffer equal to its sources. The colour, the background bitmap and each layer
 * report changed areas through Invalidate, and Update takes the collected areas and recomposes
 * each from scratch: colour and image first, then the visible layers in list order.
 */
#include "raster/view_composition.h"

#include <algorithm>

#include "raster/combine.h"

ViewComposition::ViewComposition(int width, int height)
    : buffer_(width, height), changes_(buffer_.BoundsRect()) {
    // The background image's pixels are view pixels, so its changes are view areas as they are.
    bitmap_.SetOnChange([this](const TRect& area) { Invalidate(area); });
    // The whole view is marked at construction, so the first Update fills all of it.
    Invalidate(buffer_.BoundsRect());
}

void ViewComposition::SetColor(TColor32 color) {
    // An unchanged colour marks nothing, so repeated sets cost no recomposition.
    if (color == color_) return;
    color_ = color;
    Invalidate(buffer_.BoundsRect());
}

TBitmapLayer& ViewComposition::AddBitmapLayer() {
    // Each layer is held by unique_ptr, so the returned reference stays valid as more layers are
    // added.
    layers_.push_back(
        std::make_unique<TBitmapLayer>([this](const TRect& area) { Invalidate(area); }));
    return *layers_.back();
}

void ViewComposition::RemoveLayer(TBitmapLayer& layer) {
    const auto found = std::find_if(layers_.begin(), layers_.end(),
                                    [&layer](const auto& owned) { return owned.get() == &layer; });
    if (found == layers_.end()) return;
    // The area it covered is marked before it goes, so the next Update paints what lay beneath.
    Invalidate(layer.DestinationRect());
    layers_.erase(found);
}

void ViewComposition::Invalidate(const TRect& area) {
    changes_.Add(area);
}

std::vector<TRect> ViewComposition::Update() {
    std::vector<TRect> areas = changes_.Take();
    for (const TRect& area : areas) Compose(area);
    return areas;
}

void ViewComposition::Compose(const TRect& area) {
    // image is empty when the area misses the bitmap, so every row takes the plain-colour branch.
    const TRect image = Intersection(area, bitmap_.BoundsRect());
    for (int y = area.Top; y < area.Bottom; ++y) {
        TColor32* row = buffer_.ScanLine(y);
        if (y >= image.Top && y < image.Bottom) {
            std::fill(row + area.Left, row + image.Left, color_);
            OpaqueLine(bitmap_.ScanLine(y) + image.Left, row + image.Left, image.Width());
            std::fill(row + image.Right, row + area.Right, color_);
        } else {
            std::fill(row + area.Left, row + area.Right, color_);
        }
    }
    // Later layers cover earlier ones, each drawn only within this area.
    for (const auto& layer : layers_) {
        if (layer->Visible()) layer->DrawTo(buffer_, area);
    }
}
