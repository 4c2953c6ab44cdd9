#pragma once
// A bitmap of TColor32 pixels, rows from the top, with the properties that say how it is drawn.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "raster/color32.h"
#include "raster/geometry.h"
#include "raster/pixel_memory.h"

enum TDrawMode { dmOpaque, dmBlend, dmTransparent };
enum TCombineMode { cmBlend, cmMerge };

class TBitmap32 {
  public:
    // The largest picture accepted: 2^28 pixels (1 GiB) in any shape, so a side fits an int
    // with room for the view's offsets.
    static constexpr std::size_t MaxPixels = std::size_t{1} << 28;
    // Whether sides of these lengths (0 or more, below 2^32) stay within MaxPixels; a side
    // longer than that does not, even beside an empty one.
    static constexpr bool FitsLimit(std::uint64_t width, std::uint64_t height) {
        return width <= MaxPixels && height <= MaxPixels && width * height <= MaxPixels;
    }

    TBitmap32() = default;
    TBitmap32(int width, int height);   // zero-filled
    TBitmap32(const TBitmap32& other);  // size, pixels and drawing properties; no listener
    TBitmap32& operator=(const TBitmap32&) = delete;  // use Assign, which notifies
    TBitmap32(TBitmap32&& other) noexcept;
    TBitmap32& operator=(TBitmap32&&) = delete;
    ~TBitmap32();

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    TRect BoundsRect() const { return {0, 0, width_, height_}; }

    // New size with every pixel 0. Sizes beyond the limits, or memory that cannot be had,
    // throw EOutOfResources and leave the bitmap as it was. Negative sides count as 0.
    void SetSize(int width, int height);
    // As SetSize, but the pixels are left for the caller to write, every one of them.
    void SetSizeForOverwrite(int width, int height);

    // Copies size, pixels and drawing properties; notifies.
    void Assign(const TBitmap32& source);
    // Takes the other's size and pixels without copying, keeping this bitmap's drawing
    // properties; the other is left empty. Notifies.
    void TakePixels(TBitmap32& source);
    // Every pixel := color; notifies.
    void Clear(TColor32 color);

    // Direct pixel access: writes through these notify nothing.
    TColor32* Bits() { return bits_.get(); }
    const TColor32* Bits() const { return bits_.get(); }
    TColor32* ScanLine(int y) { return bits_.get() + static_cast<std::size_t>(y) * width_; }
    const TColor32* ScanLine(int y) const {
        return bits_.get() + static_cast<std::size_t>(y) * width_;
    }
    TColor32 Pixel(int x, int y) const { return ScanLine(y)[x]; }
    std::size_t PixelCount() const { return static_cast<std::size_t>(width_) * height_; }

    TDrawMode DrawMode() const { return drawMode_; }
    void SetDrawMode(TDrawMode mode);  // notifies when it changes
    std::uint8_t MasterAlpha() const { return masterAlpha_; }
    void SetMasterAlpha(std::uint8_t alpha);  // notifies when it changes
    TColor32 OuterColor() const { return outerColor_; }
    void SetOuterColor(TColor32 color);  // notifies when it changes
    TCombineMode CombineMode() const { return combineMode_; }
    void SetCombineMode(TCombineMode mode);  // notifies when it changes

    // Change notification: the area that changed, in the bitmap's pixels. A change of size
    // names the union of the old and the new extent.
    void SetOnChange(std::function<void(const TRect&)> listener) {
        onChange_ = std::move(listener);
    }
    void Changed(const TRect& area);
    void Changed() { Changed(BoundsRect()); }

  private:
    // Checks the size, finds the pixel memory, takes the new size; returns the old extent.
    TRect Reallocate(int width, int height);

    int width_ = 0;
    int height_ = 0;
    PixelMemory bits_;
    TDrawMode drawMode_ = dmOpaque;
    std::uint8_t masterAlpha_ = 255;
    TColor32 outerColor_ = 0;
    TCombineMode combineMode_ = cmBlend;
    std::function<void(const TRect&)> onChange_;
};
