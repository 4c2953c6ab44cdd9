// Our reader beside Qt's: the same 4096 x 4096 24-bit file loaded, made 32-bit and keyed, once
// through the item reader and once through QImage.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QString>
#include <cstring>

#include "files/codec/item_file_reader.h"
#include "large_bitmap_file.h"
#include "raster/color_keys.h"

namespace {

void ItemReaderLoadAndKey(benchmark::State& state) {
    const std::string& name = LargeBitmapFile();
    for (auto _ : state) {
        TBitmap32 bitmap = ReadItemFile(name, {});
        ApplyNearBlackAndWhiteKeys(bitmap);
        benchmark::DoNotOptimize(bitmap.Bits());
    }
}
BENCHMARK(ItemReaderLoadAndKey)->Unit(benchmark::kMillisecond);

// What loading through Qt would cost: decode, convert to ARGB32, take the pixels, key them.
void QImageLoadAndKey(benchmark::State& state) {
    const QString name = QString::fromStdString(LargeBitmapFile());
    for (auto _ : state) {
        QImage image(name);
        image.convertTo(QImage::Format_ARGB32);
        TBitmap32 bitmap;
        bitmap.SetSizeForOverwrite(image.width(), image.height());
        for (int y = 0; y < image.height(); ++y) {
            std::memcpy(bitmap.ScanLine(y), image.constScanLine(y), 4 * std::size_t(image.width()));
        }
        ApplyNearBlackAndWhiteKeys(bitmap);
        benchmark::DoNotOptimize(bitmap.Bits());
    }
}
BENCHMARK(QImageLoadAndKey)->Unit(benchmark::kMillisecond);

}  // namespace
