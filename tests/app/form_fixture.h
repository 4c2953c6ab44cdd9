#pragma once
// A fresh main window per test, built the way start-up builds it: the error box replaced by a
// recorder and the picture dialogs answered from a script, so that no test ever blocks.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWindow>
#include <deque>
#include <string>
#include <vector>

#include "app/form1.h"
#include "export/export_size.h"
#include "toolkit/application.h"
#include "toolkit/picture_dialogs.h"

struct RecordedError {
    std::string Caption;
    std::string Text;
};

class FormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static const bool initialized = [] {
            Application->Initialize();
            Application->Title = "Quillmere";
            return true;
        }();
        (void)initialized;
        Application->SetErrorBoxShower([this](const std::string& caption, const std::string& text) {
            Errors.push_back({caption, text});
        });
        SetPictureDialogRunner([this](const PictureDialogSettings& settings, QWidget*) {
            DialogsShown.push_back(settings);
            if (DialogAnswers.empty()) return PictureDialogAnswer{};  // cancelled
            PictureDialogAnswer answer = DialogAnswers.front();
            DialogAnswers.pop_front();
            return answer;
        });
        Application->CreateForm(Form1);
        form = Form1;
    }

    void TearDown() override {
        Application->DestroyForms();
        Form1 = nullptr;
        SetPictureDialogRunner({});
        Application->SetErrorBoxShower({});
    }

    // Shows the window as Run does and waits until it is active, so that focus and painting
    // behave as the user sees them.
    void Show() {
        QWidget* window = form->Widget();
        if (window->isVisible()) return;
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // Qt drops a move to the place the cursor already has; the last test may have left it
        // where this one moves first. Park it off the controls.
        QTest::mouseMove(window->windowHandle(), QPoint(1, 1));
        Application->ProcessMessages();
    }

    // The next dialog returns this file name as accepted; an empty script cancels.
    void AcceptNextDialog(const std::string& fileName) {
        DialogAnswers.push_back({true, fileName});
    }
    void CancelNextDialog() { DialogAnswers.push_back({false, {}}); }

    // Mouse input as the user gives it: through the window, so that it reaches whichever
    // control lies at that place (the magnifier over the view, for instance). Points are in
    // the view's client pixels; the window is shown first.
    QWindow* Window() {
        Show();
        return form->Widget()->windowHandle();
    }
    QPoint InWindow(QPoint viewPoint) const {
        return viewPoint + QPoint(form->Image->Left(), form->Image->Top());
    }
    void ClickView(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(Window(), button, {}, InWindow(at));
    }
    void MoveOverView(QPoint at) { QTest::mouseMove(Window(), InWindow(at)); }

    TForm1* form = nullptr;
    std::vector<RecordedError> Errors;
    std::deque<PictureDialogAnswer> DialogAnswers;
    std::vector<PictureDialogSettings> DialogsShown;
};
