/*
 * Checks ChangedAreas, which gathers changed rectangles within fixed bounds and returns a list of
 * rectangles from Take. A randomised test compares that list pixel by pixel against a grid of
 * everything added. A fixed test shows overlapping areas merging while distant ones stay apart.
 */
#include "raster/changed_areas.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Whatever is added, what is taken covers every added pixel inside the bounds, lies inside
// them, and never covers a pixel twice.
TEST(ChangedAreas, TakenAreasAreDisjointAndCoverEverything) {
    const TRect bounds{0, 0, 60, 40};
    // The fixed seed makes every failing round repeat the same way.
    std::mt19937 random(99);
    auto number = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int round = 0; round < 300; ++round) {
        ChangedAreas areas(bounds);
        // The grid is indexed [x][y]: 60 columns of 40 pixels, matching the bounds.
        std::vector<std::vector<bool>> added(60, std::vector<bool>(40, false));
        for (int n = number(0, 25); n > 0; --n) {
            const int left = number(-10, 65), top = number(-10, 45);
            // Sizes from -2 give empty or inverted rectangles, and corners from -10 to 65 or 45
            // put areas partly or wholly outside the bounds; none of that may add pixels outside
            // them.
            const TRect area{left, top, left + number(-2, 20), top + number(-2, 15)};
            areas.Add(area);
            const TRect inside = Intersection(area, bounds);
            for (int x = inside.Left; x < inside.Right; ++x) {
                for (int y = inside.Top; y < inside.Bottom; ++y) added[x][y] = true;
            }
        }
        std::vector<std::vector<int>> covered(60, std::vector<int>(40, 0));
        const std::vector<TRect> taken = areas.Take();
        // However many areas are added, up to 25, Take returns at most 8 rectangles.
        EXPECT_LE(taken.size(), 8u);
        for (const TRect& area : taken) {
            ASSERT_FALSE(area.IsEmpty());
            ASSERT_EQ(Intersection(area, bounds), area);
            for (int x = area.Left; x < area.Right; ++x) {
                for (int y = area.Top; y < area.Bottom; ++y) ++covered[x][y];
            }
        }
        for (int x = 0; x < 60; ++x) {
            for (int y = 0; y < 40; ++y) {
                ASSERT_LE(covered[x][y], 1) << round << ": (" << x << ", " << y << ")";
                if (added[x][y]) {
                    ASSERT_EQ(covered[x][y], 1) << round << ": (" << x << ", " << y << ")";
                }
            }
        }
        // Take also leaves the collection empty for the next use.
        EXPECT_TRUE(areas.Empty());
    }
}

TEST(ChangedAreas, DistantAreasStaySeparate) {
    ChangedAreas areas({0, 0, 452, 294});
    areas.Add({0, 0, 10, 10});
    areas.Add({400, 250, 410, 260});
    areas.Add({5, 5, 12, 12});  // overlaps the first: merged with it
    // The order is checked exactly: the distant area comes first, then {0, 0, 12, 12}, the union
    // of 0 to 10 and 5 to 12.
    EXPECT_EQ(areas.Take(), (std::vector<TRect>{{400, 250, 410, 260}, {0, 0, 12, 12}}));
}

}  // namespace
