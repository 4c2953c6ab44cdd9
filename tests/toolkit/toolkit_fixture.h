#pragma once
// A bare window per test for the toolkit's controls, shown as the program shows it, with the
// error box replaced by a recorder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "raster/color32.h"
#include "raster/exceptions.h"
#include "toolkit/application.h"
#include "toolkit/form.h"

class ToolkitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // As the program starts: above all, closing the last window does not end the loop.
        static const bool initialized = [] {
            Application->Initialize();
            return true;
        }();
        static_cast<void>(initialized);
        Application->Title = "Quillmere";
        Application->SetErrorBoxShower([this](const std::string& caption, const std::string& text) {
            Errors.push_back(caption + "|" + text);
        });
        form = std::make_unique<TForm>();
        form->SetFixedClientSize(300, 200);
    }

    void TearDown() override {
        form.reset();
        Application->SetErrorBoxShower({});
    }

    void Show() {
        QWidget* window = form->Widget();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        Application->ProcessMessages();
    }

    std::unique_ptr<TForm> form;
    std::vector<std::string> Errors;  // "caption|text"
};
