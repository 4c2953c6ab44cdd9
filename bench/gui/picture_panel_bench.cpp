// The picture panel on a large picture (4,096 x 4,096 from a few bytes of run-length data):
// reading it alone is the baseline; the panel adds its scaled copy, and keeps only that.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "codec/bitmap_fixture.h"
#include "files/codec/item_file_reader.h"
#include "pictures/picture_decoders.h"
#include "toolkit/picture_panel.h"

namespace {

struct LargePicture {
    QTemporaryDir folder;
    std::string fileName;
    LargePicture() {
        BitmapFields fields = MakeFields(4096, 4096, 8, {1, 1});
        fields.compression = 1;
        fields.palette = {Color32(255, 0, 0), Color32(0, 255, 0)};
        const std::vector<std::uint8_t> bytes = BuildBitmapFile(fields);
        QFile file(folder.filePath("large.bmp"));
        file.open(QIODevice::WriteOnly);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        fileName = file.fileName().toStdString();
    }
};

const LargePicture& Picture() {
    static const LargePicture picture;
    return picture;
}

TBitmap32 ByExtension(const std::string& fileName) {
    return ReadPictureByExtension(fileName, QtPictureDecoders());
}

void ReadLargePictureAlone(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ByExtension(Picture().fileName).Bits());
}
BENCHMARK(ReadLargePictureAlone)->Unit(benchmark::kMillisecond);

void ShowLargePictureInThePanel(benchmark::State& state) {
    PicturePanel panel(ByExtension);
    const QString fileName = QString::fromStdString(Picture().fileName);
    for (auto _ : state) panel.ShowFile(fileName);
}
BENCHMARK(ShowLargePictureInThePanel)->Unit(benchmark::kMillisecond);

}  // namespace
