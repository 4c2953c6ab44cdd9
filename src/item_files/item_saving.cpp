// Exporting the fitted item: the view turned into the item on black for a moment, its top-left
// body-sized area captured and written as a bitmap file, and the view put back.

#include <filesystem>

#include "app/form1.h"
#include "export/export_file.h"
#include "toolkit/application.h"

namespace {

// Proposes the item file itself: its folder (no final separator but at the root) and its name.
void ProposeItemFile(TSavePictureDialog& dialog, const std::string& itemFileName) {
    const std::filesystem::path itemFile(itemFileName);
    dialog.InitialDir = itemFile.parent_path().string();
    dialog.SetFileName(itemFile.filename().string());
}

// The magnifier back, the chosen body back and the item's opacity back.
void EndExportState(TForm1& form, int trackBarPosition) {
    form.Image2->SetEnabled(true);
    form.Image2->SetVisible(true);
    form.Image->SetColor(clBlack);
    form.Image->Bitmap().Assign(form.Bitmap32List->Bitmap(form.grpGump->ItemIndex()));
    form.TrackBar->SetPosition(trackBarPosition);
}

}  // namespace

void TForm1::btnSaveClick(TObject*) {
    ProposeItemFile(*sPicture, oPicture->FileName());
    if (!sPicture->Execute()) return;

    Image2->SetEnabled(false);
    Image2->SetVisible(false);
    Image->Bitmap().Clear(Color32(0, 0, 0));
    Image->Repaint();
    const int trackBarPosition = TrackBar->Position();
    TrackBar->SetPosition(0);
    // A failed write must not strand the window with the body gone, the item at full opacity
    // and the magnifier hidden: the window is put back either way before the failure is shown.
    try {
        Application->ProcessMessages();
        // What the view displays; the writer shared with the export command takes it from here.
        const TBitmap32 capture = Image->Canvas().ReadPixels({0, 0, ExportWidth, ExportHeight});
        WriteExportFile(capture, sPicture->FileName());
        oPicture->SetFileName(sPicture->FileName());
    } catch (...) {
        EndExportState(*this, trackBarPosition);
        throw;
    }
    EndExportState(*this, trackBarPosition);
}
