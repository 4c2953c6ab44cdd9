#pragma once
// The main window: its components, its event handlers and the working state they share.
// The handlers live with their subsystem: composition/, fitting/ and item_files/.

#include <memory>
#include <optional>
#include <string>

#include "export/export_file.h"
#include "files/codec/file_identity.h"
#include "files/codec/stable_item_read.h"
#include "following/file_follower.h"
#include "raster/bitmap_layer.h"
#include "raster/geometry.h"
#include "toolkit/action.h"
#include "toolkit/bitmap32_list.h"
#include "toolkit/color_list_box.h"
#include "toolkit/form.h"
#include "toolkit/image32.h"
#include "toolkit/picture_dialogs.h"
#include "toolkit/radio_group.h"
#include "toolkit/shape.h"
#include "toolkit/standard_controls.h"
#include "toolkit/track_bar.h"
#include "toolkit/up_down.h"

class TOffsetHistory;  // fitting/offset_history.h

class TForm1 : public TForm {
  public:
    // Builds every component with its stored settings; OnCreate runs afterwards.
    TForm1();

    TBitmap32List* Bitmap32List;
    TTrackBar* TrackBar;
    TRadioGroup* grpGump;
    TButton* btnLoad;
    TOpenPictureDialog* oPicture;
    TUpDown* UpX;
    TUpDown* UpY;
    TLabel* Label1;
    TLabel* Label2;
    TEdit* Edit1;
    TEdit* Edit2;
    TButton* btnBlend;
    TImage32* Image;
    TImage32* Image2;
    TLabel* Label4;
    TTrackBar* ZoomBar;
    TButton* btnSave;
    TSavePictureDialog* sPicture;
    TColorListBox* ColorListBox;
    TLabel* Label3;
    // Where the saved area ends, marked in the margin beside the view: its right edge above the
    // view, its bottom edge left of it.
    TShape* ExportWidthMark;
    TShape* ExportHeightMark;
    // The item file, followed while the paint program saves it.
    TFileFollower* ItemFollower;
    // The window's commands that have no control: undo and redo of the offsets, and close.
    TAction* actUndo;
    TAction* actRedo;
    TAction* actClose;

    void FormCreate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void TrackBarChange(TObject* Sender);
    void grpGumpClick(TObject* Sender);
    void btnLoadClick(TObject* Sender);
    void Edit1Change(TObject* Sender);
    void Edit2Change(TObject* Sender);
    void btnBlendClick(TObject* Sender);
    void ImageClick(TObject* Sender);
    void ImageMouseMove(TObject* Sender, TShiftState Shift, int X, int Y, TBitmapLayer* Layer);
    void btnSaveClick(TObject* Sender);
    void ZoomBarChange(TObject* Sender);
    void FormDropFile(TObject* Sender, const std::string& FileName);
    void FormActivate(TObject* Sender);
    void ItemFollowerReadAhead(TObject* Sender);
    void ItemFollowerChange(TObject* Sender);
    void ItemFollowerFailure(TObject* Sender);
    void UpXClick(TObject* Sender, TUDBtnType Button);
    void UpYClick(TObject* Sender, TUDBtnType Button);
    void ImageMiddleDragStart(TObject* Sender);
    void ImageMiddleDrag(TObject* Sender, int DX, int DY);
    void actUndoExecute(TObject* Sender);
    void actRedoExecute(TObject* Sender);
    void actCloseExecute(TObject* Sender);

    void UpdateMagnifier(int X, int Y);

    // Loads a file named from outside the dialog (the command line, a drop) as if it had been
    // chosen there: the dialog's file name set to it, then the same steps and messages.
    void LoadItemFile(const std::string& fileName);

    // The working state.
    TBitmapLayer* ItemLayer = nullptr;
    int OffsetX = 0;
    int OffsetY = 0;
    bool ItemLoaded = false;
    int CursorX = 0;
    int CursorY = 0;
    // The offsets since the last load, for undo; none before the first. Shared only so that its
    // type need be complete in fitting/ alone.
    std::shared_ptr<TOffsetHistory> OffsetHistory;
    // The offset when the middle button went down on the view: the drag moves from there. None
    // once an undo, a redo or a load has let go of the item.
    std::optional<TPoint> DragStart;

  private:
    void UpdateItemLocation();
    // Moves the item through the arrow controls, as their steps do: the edits, the labels and
    // the limits as after the arrows.
    void MoveItemTo(TPoint offset);
    // A load's fresh fitting starts a history of its own.
    void StartOffsetHistory();
    void ApplyColorKeys();
    // The steps after an accepted Load dialog, for the dialog's file name.
    void LoadChosenItem();
    // Reads an item file into the item layer's bitmap, which changes only on success; returns
    // which content of the file it read.
    FileIdentity LoadItemBitmap(const std::string& fileName);

    // The picture dialogs are not windowed components; the form keeps them while it lives.
    std::unique_ptr<TOpenPictureDialog> openDialog_;
    std::unique_ptr<TSavePictureDialog> saveDialog_;
    // The followed file as read during its settle moment, not shown yet.
    std::optional<StableItemRead> itemReadAhead_;
};

extern TForm1* Form1;
