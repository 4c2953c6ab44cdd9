#include "toolkit/device_grid.h"

#include <cmath>

int DeviceGrid::Edge(int pixel) const {
    // Half away from zero for the positive positions of a window, as Qt rounds.
    return static_cast<int>(std::floor((offset_ + pixel) * ratio_ + 0.5));
}

int DeviceGrid::PixelAt(int device) const {
    // The pixel under the device pixel's centre; Edge has the last word where the division
    // rounds the other way.
    int pixel = static_cast<int>(std::floor((device + 0.5) / ratio_)) - offset_;
    while (Edge(pixel) > device) --pixel;
    while (Edge(pixel + 1) <= device) ++pixel;
    return pixel;
}

int DeviceAt(double position, double windowRatio) {
    // X reports device positions in 16.16 fixed point, Wayland surface positions in 24.8; the
    // logical position Qt hands on is that divided by the ratio. Multiplied back it lands a
    // rounding error away from the exact value, which may be a whole pixel's edge.
    constexpr double Steps = 65536;
    return static_cast<int>(std::floor(std::round(position * windowRatio * Steps) / Steps));
}
