// The decoders of icons, TIFF images and metafiles on 256 x 256 pictures, beside the fixed cost
// of running the metafile reader, a program of its own, in the same run.

#include <benchmark/benchmark.h>

#include "app/picture_decoder_fixture.h"
#include "pictures/picture_decoders.h"
#include "raster/exceptions.h"

namespace {

using namespace picture_fixture;

QImage Square() {
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(0x80FF8000);
    return image;
}

void Decode(benchmark::State& state, PictureDecoder PictureDecoders::*kind, const Bytes& content) {
    const PictureDecoder decoder = QtPictureDecoders().*kind;
    for (auto _ : state) {
        TBitmap32 bitmap;
        decoder(content, bitmap);
        benchmark::DoNotOptimize(bitmap.Bits());
    }
}

void DecodeIcon(benchmark::State& state) {
    Decode(state, &PictureDecoders::Icon, Written(Square(), "ico"));
}
BENCHMARK(DecodeIcon);

void DecodeTiff(benchmark::State& state) {
    Decode(state, &PictureDecoders::Tiff, Written(Square(), "tiff"));
}
BENCHMARK(DecodeTiff);

void DecodeWmf(benchmark::State& state) {
    Decode(state, &PictureDecoders::Metafile, PlaceableWmf(256, 96));
}
BENCHMARK(DecodeWmf);

void DecodeEmf(benchmark::State& state) {
    Decode(state, &PictureDecoders::Metafile, Emf(6773));  // 256 pixels at 96 dpi
}
BENCHMARK(DecodeEmf);

// The reader started and given content that is no metafile, which it refuses at once.
void ReaderAlone(benchmark::State& state) {
    const PictureDecoder decoder = QtPictureDecoders().Metafile;
    const Bytes content{'n', 'o', 'n', 'e'};
    for (auto _ : state) {
        TBitmap32 bitmap;
        try {
            decoder(content, bitmap);
        } catch (const EInvalidGraphic&) {
        }
    }
}
BENCHMARK(ReaderAlone);

}  // namespace
