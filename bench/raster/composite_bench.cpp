// The item layer composed into the view beside a row-by-row copy of the same area.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

#include "raster/color_keys.h"
#include "raster/view_composition.h"

namespace {

constexpr int ViewWidth = 452, ViewHeight = 294, ItemWidth = 260, ItemHeight = 237;

// A robe over the body's extent: shaded cloth with noise and a dark seam, on black; after the
// keys the black is transparent, as a loaded item is.
TBitmap32 RealisticItem() {
    TBitmap32 item(ItemWidth, ItemHeight);
    std::mt19937 random(11);
    for (int y = 0; y < ItemHeight; ++y) {
        TColor32* row = item.ScanLine(y);
        const int half = y < 54 ? 0 : 20 + (y - 54) / 4;  // widening towards the hem
        for (int x = 0; x < ItemWidth; ++x) {
            if (y > 221 || std::abs(x - 90) > half) continue;
            const int shade = 90 + (x - 90) / 2 + static_cast<int>(random() % 24);
            const bool seam = std::abs(x - 90) == half || x == 90;
            row[x] = seam ? Color32(4, 3, 2) : Color32(shade + 40, shade, shade / 2);
        }
    }
    ApplyNearBlackAndWhiteKeys(item);
    return item;
}

TBitmap32 BodyBackground() {
    TBitmap32 body(ItemWidth, ItemHeight);
    body.Clear(0xFF000000);
    for (int y = 54; y < 222; ++y) {
        for (int x = 42; x < 139; ++x) body.ScanLine(y)[x] = Color32(150, 150, 150);
    }
    return body;
}

// The body in the view and the item over it in blend mode, as after a load.
TBitmapLayer& ItemOverBody(ViewComposition& view, std::uint8_t masterAlpha) {
    view.Bitmap().Assign(BodyBackground());
    TBitmapLayer& layer = view.AddBitmapLayer();
    layer.Bitmap().Assign(RealisticItem());
    layer.Bitmap().SetDrawMode(dmBlend);
    layer.Bitmap().SetMasterAlpha(masterAlpha);
    layer.SetLocation({0, 0, ItemWidth, ItemHeight});
    return layer;
}

void BM_RowCopy(benchmark::State& state) {
    const TBitmap32 item = RealisticItem();
    TBitmap32 view(ViewWidth, ViewHeight);
    for (auto _ : state) {
        for (int y = 0; y < ItemHeight; ++y) {
            std::memcpy(view.ScanLine(y), item.ScanLine(y), ItemWidth * sizeof(TColor32));
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * ItemWidth * ItemHeight);
}
BENCHMARK(BM_RowCopy)->Unit(benchmark::kMicrosecond);

// The layer drawn over the composed view; the view is recomposed outside the timing.
void BM_ItemLayerBlend(benchmark::State& state) {
    ViewComposition view(ViewWidth, ViewHeight);
    const TBitmapLayer& layer = ItemOverBody(view, static_cast<std::uint8_t>(state.range(0)));
    view.Update();
    TBitmap32 buffer(view.Buffer());
    for (auto _ : state) {
        layer.DrawTo(buffer, buffer.BoundsRect());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * ItemWidth * ItemHeight);
}
BENCHMARK(BM_ItemLayerBlend)->Arg(128)->Arg(255)->Unit(benchmark::kMicrosecond);

// The whole item area recomposed: background colour and image, then the layer.
void BM_UpdateItemArea(benchmark::State& state) {
    ViewComposition view(ViewWidth, ViewHeight);
    const TBitmapLayer& layer = ItemOverBody(view, 128);
    for (auto _ : state) {
        view.Invalidate(layer.DestinationRect());
        view.Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * ItemWidth * ItemHeight);
}
BENCHMARK(BM_UpdateItemArea)->Unit(benchmark::kMicrosecond);

}  // namespace
