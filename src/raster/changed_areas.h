#pragma once
// The changed-area optimiser: a short list of rectangles to recompose. Overlapping or nearby
// areas merge so that a burst of changes costs few passes.

#include <vector>

#include "raster/geometry.h"

class ChangedAreas {
  public:
    explicit ChangedAreas(TRect bounds) : bounds_(bounds) {}

    // Adds an area, clipped to the bounds; empty areas are ignored.
    void Add(const TRect& area);
    bool Empty() const { return areas_.empty(); }
    // The recorded areas, disjoint, and forgets them.
    std::vector<TRect> Take();

  private:
    TRect bounds_;
    std::vector<TRect> areas_;
};
