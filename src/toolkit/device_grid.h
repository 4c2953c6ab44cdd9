#pragma once
// How a widget's pixels lie on the device pixels of the screen, along one axis, at any device
// pixel ratio. The image view draws by it and names the pixel under the pointer by it, so that
// the pixel named is always the pixel seen there.

class DeviceGrid {
  public:
    // ratio: device pixels per widget pixel; offset: the widget's edge in its window's pixels.
    DeviceGrid(double ratio, int offset) : ratio_(ratio), offset_(offset) {}

    // The first device pixel of a widget pixel: its edge rounded to the nearest device pixel,
    // as Qt rounds each area that it repaints. Pixel p shows on [Edge(p), Edge(p + 1)).
    int Edge(int pixel) const;
    // The widget pixel that a device pixel shows; beyond the widget the count goes on.
    int PixelAt(int device) const;

  private:
    double ratio_;
    int offset_;
};

// The device pixel under a position given in a window's pixels, at the window's exact device
// pixel ratio (a widget's is rounded to 1/65536).
int DeviceAt(double position, double windowRatio);
