#pragma once
// The open and save picture dialogs. Execute() goes through a runner that tests replace, so
// that a test scripts the answer without showing a window.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/picture_reader.h"

class QWidget;

struct PictureDialogSettings {
    bool Save = false;  // a save dialog, else an open dialog
    std::string Title;
    std::string Filter;      // "Bitmaps (*.bmp)|*.bmp"
    int FilterIndex = 1;     // 1-based
    std::string DefaultExt;  // empty: a name typed without an extension stays so
    std::string InitialDir;  // empty: the runner's choice
    std::string FileName;    // proposed name
    PictureReader Reader;    // the picture panel's; no panel without one
    // Folders the dialog offers beside the standard places, those that exist.
    std::vector<std::string> Places;
};

struct PictureDialogAnswer {
    bool Accepted = false;
    std::string FileName;  // full name chosen or typed, when accepted
};

// Shows a dialog and returns the user's answer. The default runner shows Qt's own file
// dialog, with a picture panel where the settings give a reader.
using PictureDialogRunner =
    std::function<PictureDialogAnswer(const PictureDialogSettings&, QWidget* parent)>;

// Replaces the runner for every dialog (tests); an empty function restores the default.
void SetPictureDialogRunner(PictureDialogRunner runner);

class TPictureDialog {
  public:
    explicit TPictureDialog(bool save, QWidget* owner);

    std::string Title;
    std::string Filter;
    int FilterIndex = 1;
    std::string DefaultExt;
    std::string InitialDir;
    // Reads the file under selection for the picture panel, which shows it; no panel without.
    PictureReader Reader;
    std::vector<std::string> Places;

    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& name) { fileName_ = name; }

    // True when accepted; FileName then holds the full name. Cancel leaves it unchanged.
    bool Execute();

  private:
    bool save_;
    QWidget* owner_;
    std::string fileName_;
};

class TOpenPictureDialog : public TPictureDialog {
  public:
    explicit TOpenPictureDialog(QWidget* owner) : TPictureDialog(false, owner) {}
};

class TSavePictureDialog : public TPictureDialog {
  public:
    explicit TSavePictureDialog(QWidget* owner) : TPictureDialog(true, owner) {}
};
