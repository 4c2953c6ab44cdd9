/*
 * Tests ViewComposition, which keeps a buffer of its own size, composed from a background colour,
 * its bitmap copied in at the top-left corner, and bitmap layers drawn over it; Update recomposes
 * what changed and returns those rectangles. FullComposition rebuilds the same picture from
 * nothing as the reference. A seeded random run checks, after each update, that the incrementally
 * kept buffer matches the reference and that every returned area is non-empty and inside the
 * buffer. Other tests cover the first update after construction, a colour set to its current
 * value, and a removed layer.
 */
#include "raster/view_composition.h"

#include <gtest/gtest.h>

#include <random>

#include "raster/color_keys.h"

namespace {

// The whole view composed from nothing, as the optimised buffer must always look.
TBitmap32 FullComposition(const ViewComposition& view, const std::vector<TBitmapLayer*>& layers) {
    // Same order as the view: clear to the colour, copy the bitmap clipped to both sizes, then
    // draw the visible layers.
    TBitmap32 full(view.Width(), view.Height());
    full.Clear(view.Color());
    const TBitmap32& image = view.Bitmap();
    for (int y = 0; y < std::min(image.Height(), full.Height()); ++y) {
        for (int x = 0; x < std::min(image.Width(), full.Width()); ++x) {
            // A plain copy rather than a blend, so the bitmap's alpha reaches the buffer
            // unchanged, as the 0x00ABCDEF check expects.
            full.ScanLine(y)[x] = image.Pixel(x, y);
        }
    }
    for (const TBitmapLayer* layer : layers) {
        // Layers are drawn in the order they were added, so a later layer lies over an earlier
        // one.
        if (layer->Visible()) layer->DrawTo(full, full.BoundsRect());
    }
    return full;
}

void ExpectSame(const TBitmap32& actual, const TBitmap32& expected, int step) {
    for (int y = 0; y < expected.Height(); ++y) {
        for (int x = 0; x < expected.Width(); ++x) {
            // ASSERT_EQ stops at the first differing pixel but returns only from this helper; the
            // caller checks HasFatalFailure.
            ASSERT_EQ(actual.Pixel(x, y), expected.Pixel(x, y))
                << "step " << step << " at (" << x << ", " << y << ")";
        }
    }
}

TEST(ViewComposition, StartsMarkedAndComposesColourAndImage) {
    ViewComposition view(5, 3);
    view.Bitmap().SetSize(2, 2);
    view.Bitmap().Clear(0x00ABCDEF);  // copied as it is, alpha included
    view.SetColor(0xFF00FF00);
    // The first update returns the whole 5 x 3 view; (1,1) lies inside the 2 x 2 image, while
    // (2,1) and (0,2) lie outside it and get the colour.
    EXPECT_EQ(view.Update(), (std::vector<TRect>{{0, 0, 5, 3}}));
    EXPECT_EQ(view.Buffer().Pixel(1, 1), 0x00ABCDEFu);
    EXPECT_EQ(view.Buffer().Pixel(2, 1), 0xFF00FF00u);
    EXPECT_EQ(view.Buffer().Pixel(0, 2), 0xFF00FF00u);
    EXPECT_FALSE(view.HasChanges());

    view.SetColor(0xFF00FF00);  // unchanged: nothing to do
    EXPECT_FALSE(view.HasChanges());
    view.Bitmap().Changed(TRect{1, 0, 2, 1});
    // Only the reported rectangle comes back, not the whole view.
    EXPECT_EQ(view.Update(), (std::vector<TRect>{{1, 0, 2, 1}}));
}

// A seeded run of every kind of change, the buffer compared with a full composition after
// each update. Direct pixel writes (the colour keys) are followed by a Changed() as the
// program does.
TEST(ViewComposition, OptimisedEqualsFullAfterRandomChanges) {
    // The fixed seed makes all 600 steps repeat exactly, so a reported step number can be
    // reproduced.
    std::mt19937 random(4521);
    auto number = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    ViewComposition view(45, 29);
    view.Bitmap().SetSize(26, 23);
    // This update uses up the initial full-view mark before any layers exist.
    view.Update();
    std::vector<TBitmapLayer*> layers{&view.AddBitmapLayer(), &view.AddBitmapLayer()};
    for (TBitmapLayer* layer : layers) {
        layer->Bitmap().SetSize(12, 9);
        layer->Bitmap().SetDrawMode(dmBlend);
    }

    for (int step = 0; step < 600; ++step) {
        TBitmapLayer& layer = *layers[number(0, 1)];
        TBitmap32& item = layer.Bitmap();
        switch (number(0, 9)) {
            case 0: {  // move, sometimes far outside, sometimes scaled into another size
                // The ranges reach far beyond the 45 x 29 view, so a layer can lie partly or
                // wholly outside it.
                const float left = number(-60, 60), top = number(-40, 40);
                const bool scaled = number(0, 3) == 0;
                // Scaling adds -5 to 9 to each side, so with a small item the location can be
                // empty or inverted.
                layer.SetLocation({left, top, left + item.Width() + (scaled ? number(-5, 9) : 0),
                                   top + item.Height() + (scaled ? number(-5, 9) : 0)});
                break;
            }
            case 1:  // fill part of the item, then report it
                for (int y = 0; y < item.Height(); y += number(1, 3)) {
                    for (int x = 0; x < item.Width(); ++x) item.ScanLine(y)[x] = random();
                }
                // Pixels written through ScanLine and the keys are not noticed by the bitmap, so
                // Changed() reports them.
                ApplyNearBlackAndWhiteKeys(item);
                item.Changed();
                break;
            case 2:
                item.SetDrawMode(static_cast<TDrawMode>(number(0, 2)));
                break;
            case 3:
                // One time in four the master alpha is 0, so fully transparent layers come up
                // often.
                item.SetMasterAlpha(static_cast<std::uint8_t>(number(0, 3) == 0 ? 0 : random()));
                break;
            case 4:  // resize the item without moving the layer
                // Sizes can drop to 0, giving empty items.
                item.SetSize(number(0, 15), number(0, 12));
                break;
            case 5:
                // The view's bitmap can be larger than the 45 x 29 view or empty, testing the
                // clipping in both compositions.
                view.Bitmap().SetSize(number(0, 50), number(0, 33));
                break;
            case 6:
                view.Bitmap().Clear(random());
                break;
            case 7:
                view.SetColor(random());
                break;
            case 8:
                layer.SetVisible(!layer.Visible());
                break;
            case 9:  // several changes before one update
                view.Bitmap().Changed(
                    TRect{number(-5, 40), number(-5, 25), number(0, 50), number(0, 35)});
                item.SetOuterColor(number(0, 1) ? 0 : random());
                break;
        }
        // Updating on about two steps in three lets several changes pile up before one update.
        if (number(0, 2) != 0) {
            for (const TRect& area : view.Update()) {
                EXPECT_FALSE(area.IsEmpty());
                EXPECT_EQ(Intersection(area, view.Buffer().BoundsRect()), area);
            }
            ExpectSame(view.Buffer(), FullComposition(view, layers), step);
            // Stops at the first mismatching step instead of going on through the rest.
            if (HasFatalFailure()) return;
        }
    }
}

TEST(ViewComposition, RemovedLayerIsRepainted) {
    ViewComposition view(8, 8);
    TBitmapLayer& layer = view.AddBitmapLayer();
    layer.Bitmap().SetSize(2, 2);
    layer.Bitmap().Clear(0xFFFFFFFF);
    layer.SetLocation({3, 3, 5, 5});
    view.Update();
    EXPECT_EQ(view.Buffer().Pixel(3, 3), 0xFFFFFFFFu);
    view.RemoveLayer(layer);
    view.Update();
    // With the layer removed, its area shows the view's colour again, 0xFF000000 here, since the
    // colour was never set.
    EXPECT_EQ(view.Buffer().Pixel(3, 3), 0xFF000000u);
}

}  // namespace
