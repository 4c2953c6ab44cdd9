// The main window's stored description: every component with its place and settings, created
// in stacking order (labels first, then each windowed control above those before it).

#include "app/form1.h"

#include "app/examples_folder.h"
#include "export/export_size.h"
#include "files/codec/item_file_reader.h"
#include "pictures/picture_decoders.h"
#include "toolkit/step_keys.h"
#include "version.h"

TForm1* Form1 = nullptr;

namespace {

TLabel* CreateLabel(TForm* form, const char* caption, int left, int top, int width,
                    bool wordWrap = false) {
    auto* label = form->Create<TLabel>();
    // Wrapping first: a wrapped label keeps its width and sizes only its height to the text.
    label->SetWordWrap(wordWrap);
    label->SetCaption(caption);
    label->SetBounds(left, top, width, 13);
    return label;
}

TButton* CreateButton(TForm* form, const char* caption, int left, int top, int width) {
    auto* button = form->Create<TButton>();
    button->SetBounds(left, top, width, 25);
    button->SetCaption(caption);
    return button;
}

TUpDown* CreateUpDown(TForm* form, TUDOrientation orientation, int left, int width) {
    auto* upDown = form->Create<TUpDown>(orientation);
    upDown->SetBounds(left, 363, width, 21);
    upDown->SetRange(-300, 300);
    upDown->SetPosition(0);
    upDown->SetIncrement(1);
    upDown->SetEnabled(false);
    upDown->SetTabStop(false);
    return upDown;
}

// The marks of the saved area: short lines across the margin that touch the view's edge.
constexpr int MarkLength = 6;

TShape* CreateMark(TForm* form, int left, int top, int width, int height) {
    auto* mark = form->Create<TShape>();
    mark->SetBounds(left, top, width, height);
    mark->SetBrushColor(clRed);
    return mark;
}

// "All pictures|*.bmp;*.png;...": every kind the program reads, so that all can be seen and chosen.
std::string EveryPictureFilter() {
    std::string patterns;
    for (const std::string_view extension : PictureExtensions) {
        patterns += (patterns.empty() ? "*." : ";*.") + std::string(extension);
    }
    return "All pictures|" + patterns;
}

TEdit* CreateHiddenEdit(TForm* form, int left, int width) {
    auto* edit = form->Create<TEdit>();
    edit->SetBounds(left, 363, width, 21);
    edit->SetText("0");
    edit->SetVisible(false);
    return edit;
}

}  // namespace

TForm1::TForm1() {
    SetCaption(std::string("Quillmere ") + QuillmereVersion);
    SetFixedClientSize(471, 423);
    SetColor(clBtnFace);
    SetIcon(":/icon/quillmere.png");

    Label1 = CreateLabel(this, "X: 0", 365, 360, 19);
    Label2 = CreateLabel(this, "Y: 0", 365, 376, 19);
    Label4 = CreateLabel(this, "Zoom (0,0)", 365, 308, 53);
    Label3 = CreateLabel(this, "Click on picture = Change background (color)", 34, 336, 216, true);

    TrackBar = Create<TTrackBar>();
    TrackBar->SetBounds(8, 308, 321, 29);
    TrackBar->SetRange(0, 255);
    TrackBar->SetPosition(0);
    TrackBar->SetPageSize(1);
    TrackBar->SetLineSize(1);
    TrackBar->SetTickMarks(TTickMarks::tmTopLeft);
    TrackBar->SetThumbLength(15);
    TrackBar->SetEnabled(false);

    grpGump = Create<TRadioGroup>();
    grpGump->SetBounds(8, 355, 161, 60);
    grpGump->SetCaption(" Background : ");
    grpGump->SetColumns(2);
    grpGump->SetItems({"Man", "Woman", "Elf (Man)", "Elf (Woman)"});
    grpGump->SetItemIndex(0);

    btnLoad = CreateButton(this, "Load", 415, 390, 48);
    btnLoad->SetHint("Load the item picture");
    btnLoad->SetShortCut(Qt::CTRL | Qt::Key_O);
    UpX = CreateUpDown(this, TUDOrientation::udHorizontal, 416, 24);
    UpY = CreateUpDown(this, TUDOrientation::udVertical, 440, 17);
    Edit1 = CreateHiddenEdit(this, 390, 26);
    Edit2 = CreateHiddenEdit(this, 415, 25);
    // The stored caption; FormCreate names the mode before the window is first shown.
    btnBlend = CreateButton(this, "Transparent", 175, 390, 75);

    Image = Create<TImage32>(452, 294);
    Image->SetBounds(8, 8, 452, 294);
    Image->SetColor(clBlack);
    Image->SetTabStop(false);
    // The first column past the saved area, above the view; its first row, left of the view.
    ExportWidthMark =
        CreateMark(this, Image->Left() + ExportWidth, Image->Top() - MarkLength, 1, MarkLength);
    ExportHeightMark =
        CreateMark(this, Image->Left() - MarkLength, Image->Top() + ExportHeight, MarkLength, 1);

    Image2 = Create<TImage32>(100, 100);
    Image2->SetBounds(358, 200, 100, 100);
    Image2->SetColor(clBtnFace);
    Image2->SetTabStop(false);

    ZoomBar = Create<TTrackBar>();
    ZoomBar->SetBounds(365, 326, 98, 15);
    ZoomBar->SetRange(1, 4);
    ZoomBar->SetPosition(1);
    ZoomBar->SetPageSize(2);
    ZoomBar->SetLineSize(1);
    ZoomBar->SetTickMarks(TTickMarks::tmBottomRight);
    ZoomBar->SetThumbLength(14);

    btnSave = CreateButton(this, "Save", 365, 390, 44);
    btnSave->SetHint("Save the item picture");
    btnSave->SetShortCut(Qt::CTRL | Qt::Key_S);

    ColorListBox = Create<TColorListBox>();
    ColorListBox->SetBounds(256, 355, 103, 60);

    ItemFollower = Create<TFileFollower>();

    Bitmap32List = Create<TBitmap32List>();
    for (const char* body : {":/bodies/man.body", ":/bodies/woman.body", ":/bodies/elf-man.body",
                             ":/bodies/elf-woman.body"}) {
        Bitmap32List->AddStored(body);
    }

    openDialog_ = std::make_unique<TOpenPictureDialog>(Widget());
    oPicture = openDialog_.get();
    oPicture->Title = "Load picture from :";
    oPicture->Filter = "Bitmaps (*.bmp)|*.bmp|" + EveryPictureFilter();
    oPicture->FilterIndex = 1;
    oPicture->Places = {ExamplesFolder()};

    saveDialog_ = std::make_unique<TSavePictureDialog>(Widget());
    sPicture = saveDialog_.get();
    // The program's own title, spelled as it has always been: not a typo to correct.
    sPicture->Title = "Save pisture to :";
    sPicture->Filter = "Bitmaps (*.bmp)|*.bmp";
    sPicture->FilterIndex = 1;

    // The dialogs' picture panel reads a file by its extension alone.
    const PictureReader byExtension = [](const std::string& fileName) {
        return ReadPictureByExtension(fileName, QtPictureDecoders());
    };
    oPicture->Reader = byExtension;
    sPicture->Reader = byExtension;

    // References between components are resolved once all of them exist.
    UpX->SetAssociate(Edit1);
    UpY->SetAssociate(Edit2);
    // Ctrl with an arrow key nudges the item as the arrows do, whichever control has the focus.
    Create<TStepKeys>(*UpX, Qt::Key_Left, Qt::Key_Right);
    Create<TStepKeys>(*UpY, Qt::Key_Down, Qt::Key_Up);

    actUndo = Create<TAction>();
    actUndo->SetShortCut(Qt::CTRL | Qt::Key_Z);
    actRedo = Create<TAction>();
    actRedo->SetShortCut(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    actClose = Create<TAction>();
    actClose->SetShortCut(Qt::CTRL | Qt::Key_Q);

    SetTabOrder({btnLoad, btnSave, Image, TrackBar, grpGump, ZoomBar, btnBlend, UpX, UpY, Edit1,
                 Edit2, Image2, ColorListBox});

    OnCreate = Handler(this, &TForm1::FormCreate);
    OnClose = Handler(this, &TForm1::FormClose);
    OnDropFile = Handler(this, &TForm1::FormDropFile);
    OnActivate = Handler(this, &TForm1::FormActivate);
    ItemFollower->OnReadAhead = Handler(this, &TForm1::ItemFollowerReadAhead);
    ItemFollower->OnChange = Handler(this, &TForm1::ItemFollowerChange);
    ItemFollower->OnFailure = Handler(this, &TForm1::ItemFollowerFailure);
    TrackBar->OnChange = Handler(this, &TForm1::TrackBarChange);
    grpGump->OnClick = Handler(this, &TForm1::grpGumpClick);
    btnLoad->OnClick = Handler(this, &TForm1::btnLoadClick);
    Edit1->OnChange = Handler(this, &TForm1::Edit1Change);
    Edit2->OnChange = Handler(this, &TForm1::Edit2Change);
    UpX->OnClick = Handler(this, &TForm1::UpXClick);
    UpY->OnClick = Handler(this, &TForm1::UpYClick);
    btnBlend->OnClick = Handler(this, &TForm1::btnBlendClick);
    Image->OnClick = Handler(this, &TForm1::ImageClick);
    Image->OnMouseMove = Handler(this, &TForm1::ImageMouseMove);
    Image->OnMiddleDragStart = Handler(this, &TForm1::ImageMiddleDragStart);
    Image->OnMiddleDrag = Handler(this, &TForm1::ImageMiddleDrag);
    btnSave->OnClick = Handler(this, &TForm1::btnSaveClick);
    ZoomBar->OnChange = Handler(this, &TForm1::ZoomBarChange);
    actUndo->OnExecute = Handler(this, &TForm1::actUndoExecute);
    actRedo->OnExecute = Handler(this, &TForm1::actRedoExecute);
    actClose->OnExecute = Handler(this, &TForm1::actCloseExecute);
}
