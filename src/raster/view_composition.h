#pragma once
// The view's off-screen buffer: a background colour, a background image copied opaque at the
// top-left pixel, and bitmap layers drawn over it in order. Changes record areas; Update()
// recomposes only those, and the buffer always equals a full recomposition afterwards.

#include <memory>
#include <vector>

#include "raster/bitmap32.h"
#include "raster/bitmap_layer.h"
#include "raster/changed_areas.h"

class ViewComposition {
  public:
    ViewComposition(int width, int height);
    // The bitmap and the layers report to this object: it stays where it was made.
    ViewComposition(const ViewComposition&) = delete;
    ViewComposition& operator=(const ViewComposition&) = delete;

    int Width() const { return buffer_.Width(); }
    int Height() const { return buffer_.Height(); }

    // Fills the view where the background image does not cover it.
    TColor32 Color() const { return color_; }
    void SetColor(TColor32 color);

    // The background image; changes to it (Assign, Clear, Changed) mark their area.
    TBitmap32& Bitmap() { return bitmap_; }
    const TBitmap32& Bitmap() const { return bitmap_; }

    // The layer list, drawn bottom to top in the order added.
    TBitmapLayer& AddBitmapLayer();
    void RemoveLayer(TBitmapLayer& layer);

    void Invalidate(const TRect& area);
    bool HasChanges() const { return !changes_.Empty(); }

    // Recomposes the changed areas into the buffer; returns them (clipped to the view).
    std::vector<TRect> Update();

    // The displayed buffer; only red, green and blue are meant to reach the screen.
    const TBitmap32& Buffer() const { return buffer_; }

  private:
    void Compose(const TRect& area);

    TBitmap32 buffer_;
    TBitmap32 bitmap_;
    TColor32 color_ = 0xFF000000;
    std::vector<std::unique_ptr<TBitmapLayer>> layers_;
    ChangedAreas changes_;
};
