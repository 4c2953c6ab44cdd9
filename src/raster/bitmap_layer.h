#pragma once
// A bitmap drawn over a view at a floating-point location.

#include <functional>

#include "raster/bitmap32.h"
#include "raster/geometry.h"

class TBitmapLayer {
  public:
    // repaint: asks the owning view to recompose an area, in view pixels.
    explicit TBitmapLayer(std::function<void(const TRect&)> repaint);
    TBitmapLayer(const TBitmapLayer&) = delete;
    TBitmapLayer& operator=(const TBitmapLayer&) = delete;

    // Any change to the bitmap (pixels through its notification, size, drawing properties)
    // asks for the repaint of the layer's rectangle.
    TBitmap32& Bitmap() { return bitmap_; }
    const TBitmap32& Bitmap() const { return bitmap_; }

    const TFloatRect& Location() const { return location_; }
    // Asks for the repaint of the old and the new rectangle.
    void SetLocation(const TFloatRect& location);

    bool Scaled() const { return scaled_; }
    void SetScaled(bool scaled);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

    // Location rounded half to even, right and bottom exclusive.
    TRect DestinationRect() const;

    // Draws the layer into the view buffer, only inside clip (view pixels): nothing for an
    // empty bitmap or a blend at master alpha 0; 1:1 when the rectangle has the bitmap's size,
    // else nearest neighbour; each pixel by the bitmap's draw mode.
    void DrawTo(TBitmap32& buffer, const TRect& clip) const;

  private:
    std::function<void(const TRect&)> repaint_;
    TBitmap32 bitmap_;
    TFloatRect location_{0, 0, 64, 64};
    bool scaled_ = false;
    bool visible_ = true;
};
