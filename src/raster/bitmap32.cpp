/*
 * Every size change goes through Reallocate, which checks the size and obtains any new memory
 * before touching a field, so a throw leaves the bitmap as it was. Memory is replaced only when
 * the pixel count differs, so a reshape of equal area keeps the buffer. Mutators that alter state
 * end in Changed, which forwards the affected area to the listener set by SetOnChange. Neither
 * copying nor moving carries the listener over.
 */
#include "raster/bitmap32.h"

#include <algorithm>
#include <utility>

#include "raster/exceptions.h"

namespace {

// Checked before anything changes, so a refused size leaves the bitmap as it was.
std::size_t CheckedPixelCount(int width, int height) {
    if (!TBitmap32::FitsLimit(width, height)) throw EOutOfResources();
    // FitsLimit has bounded the product by MaxPixels, so this multiplication cannot overflow.
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

PixelMemory AllocatePixels(std::size_t count) {
    PixelMemory bits = AllocatePixelMemory(count);
    // A null block for a count of 0 is accepted; only a null for a non-zero count is a failure.
    if (count != 0 && !bits) throw EOutOfResources();
    return bits;
}

}  // namespace

TBitmap32::TBitmap32(int width, int height) {
    SetSize(width, height);
}

TBitmap32::TBitmap32(const TBitmap32& other)
    : width_(other.width_),
      height_(other.height_),
      bits_(AllocatePixels(other.PixelCount())),
      drawMode_(other.drawMode_),
      masterAlpha_(other.masterAlpha_),
      outerColor_(other.outerColor_),
      combineMode_(other.combineMode_) {
    std::copy_n(other.bits_.get(), PixelCount(), bits_.get());
}

// The listener stays behind: it belongs to the owner of the moved-from object.
TBitmap32::TBitmap32(TBitmap32&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      bits_(std::move(other.bits_)),
      drawMode_(other.drawMode_),
      masterAlpha_(other.masterAlpha_),
      outerColor_(other.outerColor_),
      combineMode_(other.combineMode_) {}

TBitmap32::~TBitmap32() = default;

TRect TBitmap32::Reallocate(int width, int height) {
    // Negative sides are clamped before the check, so SetSize(-5, 10) gives an empty 0 by 10
    // bitmap rather than a throw.
    width = std::max(width, 0);
    height = std::max(height, 0);
    const std::size_t count = CheckedPixelCount(width, height);
    // An equal count reuses the buffer even when the shape changes: 4x6 to 8x3 keeps the same 24
    // pixels, which are then read as the new rows.
    if (count != PixelCount()) bits_ = AllocatePixels(count);
    // The old extent is taken before the fields change, so callers can notify the union of old and
    // new.
    const TRect old = BoundsRect();
    width_ = width;
    height_ = height;
    return old;
}

void TBitmap32::SetSizeForOverwrite(int width, int height) {
    const TRect old = Reallocate(width, height);
    Changed(Union(old, BoundsRect()));
}

void TBitmap32::SetSize(int width, int height) {
    const TRect old = Reallocate(width, height);
    // The fill is needed because a reused buffer still holds the previous pixels.
    std::fill_n(bits_.get(), PixelCount(), TColor32{0});
    Changed(Union(old, BoundsRect()));
}

void TBitmap32::Assign(const TBitmap32& source) {
    if (&source == this) return;
    const std::size_t count = source.PixelCount();
    // Allocation comes first, so EOutOfResources leaves size, pixels and properties untouched.
    if (count != PixelCount()) bits_ = AllocatePixels(count);
    std::copy_n(source.bits_.get(), count, bits_.get());
    const TRect old = BoundsRect();
    width_ = source.width_;
    height_ = source.height_;
    drawMode_ = source.drawMode_;
    masterAlpha_ = source.masterAlpha_;
    outerColor_ = source.outerColor_;
    combineMode_ = source.combineMode_;
    Changed(Union(old, BoundsRect()));
}

void TBitmap32::TakePixels(TBitmap32& source) {
    if (&source == this) return;
    const TRect old = BoundsRect();
    // Both extents are taken before the transfer: the source, now 0 by 0, reports the area it used
    // to cover.
    const TRect sourceOld = source.BoundsRect();
    width_ = std::exchange(source.width_, 0);
    height_ = std::exchange(source.height_, 0);
    bits_ = std::move(source.bits_);
    Changed(Union(old, BoundsRect()));
    source.Changed(sourceOld);
}

void TBitmap32::Clear(TColor32 color) {
    std::fill_n(bits_.get(), PixelCount(), color);
    Changed();
}

void TBitmap32::SetDrawMode(TDrawMode mode) {
    if (mode == drawMode_) return;
    drawMode_ = mode;
    Changed();
}

void TBitmap32::SetMasterAlpha(std::uint8_t alpha) {
    if (alpha == masterAlpha_) return;
    masterAlpha_ = alpha;
    Changed();
}

void TBitmap32::SetOuterColor(TColor32 color) {
    if (color == outerColor_) return;
    outerColor_ = color;
    Changed();
}

void TBitmap32::SetCombineMode(TCombineMode mode) {
    if (mode == combineMode_) return;
    combineMode_ = mode;
    Changed();
}

void TBitmap32::Changed(const TRect& area) {
    if (onChange_) onChange_(area);
}
