// Loading an item and exporting it through their handlers, with the dialogs answered at once,
// beside the file work at their core in the same run: the item file read alone, and the
// exported bytes written alone.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/form1.h"
#include "export/export_size.h"
#include "files/codec/bitmap_writer.h"
#include "files/codec/item_file_reader.h"
#include "files/storage/safe_file_writer.h"
#include "pictures/picture_decoders.h"
#include "toolkit/application.h"

namespace {

// A shown window and a folder holding a body-sized item file, removed at exit.
struct Bench {
    std::string folder;
    std::string itemFile;
    std::string exportFile;
    TForm1* form = nullptr;

    Bench() {
        std::string pattern = (std::filesystem::temp_directory_path() / "items-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        itemFile = folder + "/item.bmp";
        exportFile = folder + "/export.bmp";
        TBitmap32 item(ExportWidth, ExportHeight);
        for (std::size_t i = 0; i < item.PixelCount(); ++i) item.Bits()[i] = 0xFF000000 | i * 97;
        WriteBitmapFile(item, itemFile);

        Application->Initialize();
        Application->SetErrorBoxShower([](const std::string&, const std::string&) {});
        Application->CreateForm(form);
        form->Widget()->show();
        Application->ProcessMessages();
    }
    ~Bench() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

Bench& Setup() {
    static Bench bench;
    return bench;
}

// Every dialog accepts this name.
void Answer(const std::string& fileName) {
    SetPictureDialogRunner([fileName](const PictureDialogSettings&, QWidget*) {
        return PictureDialogAnswer{true, fileName};
    });
}

void LoadThroughHandler(benchmark::State& state) {
    Bench& b = Setup();
    Answer(b.itemFile);
    for (auto _ : state) b.form->btnLoadClick(nullptr);
}
BENCHMARK(LoadThroughHandler)->Unit(benchmark::kMicrosecond);

void ReadItemFileAlone(benchmark::State& state) {
    Bench& b = Setup();
    const PictureDecoders decoders = QtPictureDecoders();
    for (auto _ : state) benchmark::DoNotOptimize(ReadItemFile(b.itemFile, decoders));
}
BENCHMARK(ReadItemFileAlone)->Unit(benchmark::kMicrosecond);

void ExportThroughHandler(benchmark::State& state) {
    Bench& b = Setup();
    Answer(b.itemFile);
    b.form->btnLoadClick(nullptr);
    Answer(b.exportFile);
    for (auto _ : state) b.form->btnSaveClick(nullptr);
}
BENCHMARK(ExportThroughHandler)->Unit(benchmark::kMicrosecond);

void WriteExportBytesAlone(benchmark::State& state) {
    Bench& b = Setup();
    const std::vector<std::uint8_t> bytes = EncodeBitmapFile(TBitmap32(ExportWidth, ExportHeight));
    for (auto _ : state) WriteFileReplacing(b.exportFile, bytes);
}
BENCHMARK(WriteExportBytesAlone)->Unit(benchmark::kMicrosecond);

}  // namespace
