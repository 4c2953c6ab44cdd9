// The decoders of icons, TIFF images and metafiles on 256 x 256 pictures, beside the fixed cost
// of running a metafile library in a child process, in the same run.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "pictures/metafile_sandbox.h"
#include "pictures/picture_decoder_fixture.h"
#include "pictures/picture_decoders.h"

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

void ChildProcessAlone(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(RunIsolated([] { return std::optional<std::string>("<svg/>"); }));
    }
}
BENCHMARK(ChildProcessAlone);

}  // namespace
