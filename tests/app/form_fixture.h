#pragma once
// A fresh main window per test, built the way start-up builds it: the error box replaced by a
// recorder and the picture dialogs answered from a script, so that no test ever blocks.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <deque>
#include <string>
#include <vector>

#include "app/form1.h"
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
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        Application->ProcessMessages();
    }

    // The next dialog returns this file name as accepted; an empty script cancels.
    void AcceptNextDialog(const std::string& fileName) {
        DialogAnswers.push_back({true, fileName});
    }
    void CancelNextDialog() { DialogAnswers.push_back({false, {}}); }

    // Mouse input as the user gives it, in the view's client pixels.
    QWidget* View() const { return form->Image->Widget(); }
    void ClickView(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(View(), button, {}, at);
    }
    void MoveOverView(QPoint at) { QTest::mouseMove(View(), at); }

    TForm1* form = nullptr;
    std::vector<RecordedError> Errors;
    std::deque<PictureDialogAnswer> DialogAnswers;
    std::vector<PictureDialogSettings> DialogsShown;
};
