/*
 * Allocates pixel blocks. Below two huge pages it uses plain malloc; from there up, memory is
 * aligned and rounded to 2 MiB and, on Linux, advised for huge pages, and either kind goes back
 * through std::free.
 */
#include "raster/pixel_memory.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr std::size_t HugePage = std::size_t{2} << 20;

}  // namespace

PixelMemory AllocatePixelMemory(std::size_t count) {
    if (count == 0) return nullptr;
    const std::size_t bytes = count * sizeof(TColor32);
    if (bytes < 2 * HugePage) return PixelMemory(static_cast<TColor32*>(std::malloc(bytes)));
    // aligned_alloc needs a size that is a multiple of the alignment, so 5 MiB becomes 6 MiB.
    const std::size_t rounded = (bytes + HugePage - 1) / HugePage * HugePage;
    auto* pixels = static_cast<TColor32*>(std::aligned_alloc(HugePage, rounded));
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (pixels != nullptr) madvise(pixels, rounded, MADV_HUGEPAGE);
#endif
    return PixelMemory(pixels);
}
