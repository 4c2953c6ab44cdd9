#include "raster/changed_areas.h"

#include <cstddef>
#include <cstdint>

namespace {

// Beyond this many areas the cheapest pair is merged, so a burst of scattered changes still
// costs few passes.
constexpr std::size_t MaxAreas = 8;

std::int64_t Area(const TRect& r) {
    return static_cast<std::int64_t>(r.Width()) * r.Height();
}

// What recomposing both as one rectangle costs beyond recomposing each.
std::int64_t MergeWaste(const TRect& a, const TRect& b) {
    return Area(Union(a, b)) - Area(a) - Area(b);
}

bool Overlap(const TRect& a, const TRect& b) {
    return !Intersection(a, b).IsEmpty();
}

}  // namespace

void ChangedAreas::Add(const TRect& area) {
    TRect merged = Intersection(area, bounds_);
    if (merged.IsEmpty()) return;
    // Overlapping areas merge, as do neighbours whose union costs no more than the two apart;
    // the grown area may reach others, so look again after each merge.
    for (std::size_t i = 0; i < areas_.size();) {
        if (Overlap(areas_[i], merged) || MergeWaste(areas_[i], merged) <= 0) {
            merged = Union(merged, areas_[i]);
            areas_.erase(areas_.begin() + static_cast<std::ptrdiff_t>(i));
            i = 0;
        } else {
            ++i;
        }
    }
    areas_.push_back(merged);
    if (areas_.size() <= MaxAreas) return;

    std::size_t bestA = 0, bestB = 1;
    for (std::size_t a = 0; a < areas_.size(); ++a) {
        for (std::size_t b = a + 1; b < areas_.size(); ++b) {
            if (MergeWaste(areas_[a], areas_[b]) < MergeWaste(areas_[bestA], areas_[bestB])) {
                bestA = a;
                bestB = b;
            }
        }
    }
    const TRect pair = Union(areas_[bestA], areas_[bestB]);
    areas_.erase(areas_.begin() + static_cast<std::ptrdiff_t>(bestB));
    areas_.erase(areas_.begin() + static_cast<std::ptrdiff_t>(bestA));
    Add(pair);
}

std::vector<TRect> ChangedAreas::Take() {
    std::vector<TRect> taken;
    taken.swap(areas_);
    return taken;
}
