// Loading an item picture: the open dialog (or a name from the command line or a drop), the
// read, and the fresh fitting that follows.

#include <filesystem>
#include <system_error>

#include "app/form1.h"
#include "files/codec/item_file_reader.h"
#include "pictures/picture_decoders.h"
#include "raster/item_placement.h"

namespace {

// Follows symbolic links: a folder, a missing or empty name or a dangling link is not one.
// Devices and pipes are not either, so a read can never block on one.
bool IsExistingFile(const std::string& fileName) {
    std::error_code error;
    return std::filesystem::is_regular_file(fileName, error);
}

}  // namespace

void TForm1::LoadItemBitmap(const std::string& fileName) {
    // Read aside and swapped in only once complete: a failed read leaves the item as it was.
    TBitmap32 picture = ReadItemFile(fileName, QtPictureDecoders());
    ItemLayer->Bitmap().TakePixels(picture);
}

void TForm1::btnLoadClick(TObject*) {
    if (!oPicture->Execute()) return;
    LoadChosenItem();
}

void TForm1::LoadItemFile(const std::string& fileName) {
    // Set as the dialog sets it: the full name, links and ".." left as given.
    std::error_code error;
    const std::filesystem::path fullName = std::filesystem::absolute(fileName, error);
    oPicture->SetFileName(error ? fileName : fullName.string());
    LoadChosenItem();
}

void TForm1::FormDropFile(TObject*, const std::string& FileName) {
    LoadItemFile(FileName);
}

void TForm1::LoadChosenItem() {
    const std::string fileName = oPicture->FileName();
    if (!IsExistingFile(fileName)) return;

    LoadItemBitmap(fileName);
    PlaceFreshItem(*ItemLayer, 0, 0);
    btnBlend->SetCaption("Blend");
    TrackBar->SetPosition(0);
    Edit1->SetText("0");
    Edit2->SetText("0");
    OffsetX = 0;
    OffsetY = 0;
    StartOffsetHistory();
    TrackBar->SetEnabled(true);
    btnBlend->SetEnabled(true);
    btnSave->SetEnabled(true);
    UpX->SetEnabled(true);
    UpY->SetEnabled(true);
    ItemLoaded = true;
}
