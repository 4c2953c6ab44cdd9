// The one way failures reach the user: the box, and the dispatch point that stops an exception
// before it reaches Qt.

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <exception>
#include <string>

#include "raster/exceptions.h"
#include "toolkit/dispatch.h"
#include "toolkit_fixture.h"

namespace {

// Wraps an error as the exception_ptr HandleException takes.
template <class E>
std::exception_ptr Thrown(E error) {
    return std::make_exception_ptr(std::move(error));
}

using HandleExceptionTest = ToolkitTest;

TEST_F(HandleExceptionTest, ShowsTheTextCaptionedWithTheTitleAndReleasesTheMouse) {
    Show();
    form->Widget()->grabMouse();
    ASSERT_EQ(QWidget::mouseGrabber(), form->Widget());

    Application->HandleException(Thrown(EReadError()));
    // EAbort is silent: only the read error reaches Errors, yet the mouse grab is still released.
    Application->HandleException(Thrown(EAbort()));

    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(Errors, std::vector<std::string>{"Quillmere|Stream read error."});
}

TEST_F(HandleExceptionTest, DispatchStopsTheHandlerAndTheProgramGoesOn) {
    bool rest = false;
    // Dispatch catches the throw, so the statement after it never runs and the exception never
    // reaches Qt.
    Dispatch([&rest] {
        throw EFOpenError("a.bmp", "No such file");
        rest = true;
    });
    EXPECT_FALSE(rest);
    int next = 0;
    // A later dispatch runs normally, so the earlier failure left no state behind.
    Dispatch([&next] { ++next; });
    EXPECT_EQ(next, 1);
    // The message is the exception's text with a closing full stop added.
    EXPECT_EQ(Errors,
              std::vector<std::string>{"Quillmere|Cannot open file \"a.bmp\". No such file."});
}

TEST_F(HandleExceptionTest, DefaultBoxIsAnApplicationModalStopBoxWithOneOkButton) {
    // An empty shower restores the real message box in place of the fixture's recorder.
    Application->SetErrorBoxShower({});
    Show();
    // A focused child shows that focus returns to where it was once the box closes.
    QPushButton* focused = new QPushButton(form->Widget());
    focused->show();
    focused->setFocus();
    struct Seen {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        Qt::WindowModality modality = Qt::NonModal;
        int buttons = 0;
    } seen;
    // HandleException blocks in the box's modal loop, so this zero-delay timer runs while the box
    // is open, reads it and clicks Ok to end the loop.
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = {box->windowTitle(), box->text(), box->icon(), box->windowModality(),
                static_cast<int>(box->buttons().size())};
        box->button(QMessageBox::Ok)->click();
    });

    // The angle brackets check that the text is shown exactly as given, plus the full stop.
    Application->HandleException(Thrown(Exception("a <b> c")));

    EXPECT_EQ(seen.title, "Quillmere");
    EXPECT_EQ(seen.text, "a <b> c.");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.modality, Qt::ApplicationModal);
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_EQ(form->Widget()->focusWidget(), focused);
}

TEST_F(HandleExceptionTest, TheBoxOfAShortMessageLeavesItsTitleBarRoomForTheCaption) {
    Application->SetErrorBoxShower({});
    Show();
    int width = 0;
    // The timer records the width and closes the box, so HandleException returns.
    QTimer::singleShot(0, [&width] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        width = box->width();
        box->close();
    });
    Application->HandleException(Thrown(EReadError()));  // "Stream read error."

    // The caption in a bold title font, and four squares of its height: the window menu's
    // icon and the minimise, maximise and close buttons an X window manager puts beside it.
    QFont title = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    title.setBold(true);
    const QFontMetrics metrics(title);
    // With a title advance of 60 and a height of 13, the box must be at least 60 + 4 × 13 = 112
    // pixels wide.
    EXPECT_GE(width, metrics.horizontalAdvance("Quillmere") + 4 * metrics.height());
}

}  // namespace
