// Start-up and the message loop: OnCreate through the dispatch point, the centred window,
// and the loop that ends when the main window closes.

#include <QFile>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include "toolkit_fixture.h"

namespace {

// Global because the captureless OnCreate handler can only reach shared state; each test resets it
// first.
struct Counts {
    int creates = 0;
    int closes = 0;
    QPoint shownAt;
    QSize frame;
};
Counts counts;

class StartForm : public TForm {
  public:
    StartForm() {
        SetFixedClientSize(200, 100);
        OnCreate = [](TObject*) {
            ++counts.creates;
            // The throw checks that CreateForm reports the failure and still makes the main form.
            throw Exception("creation failed");
        };
        // The frame is recorded on close because the form is destroyed when the loop ends, before
        // the checks run.
        OnClose = [this](TObject*, TCloseAction&) {
            ++counts.closes;
            counts.shownAt = Widget()->frameGeometry().topLeft();
            counts.frame = Widget()->frameGeometry().size();
        };
    }
};

using ApplicationTest = ToolkitTest;

TEST_F(ApplicationTest, RunShowsTheMainFormCentredUntilItCloses) {
    counts = {};
    StartForm* main = nullptr;
    Application->CreateForm(main);
    EXPECT_EQ(Application->MainForm(), main);
    EXPECT_EQ(counts.creates, 1);
    EXPECT_EQ(Errors, std::vector<std::string>{"Quillmere|creation failed."});  // start-up goes on

    // Closing the main form after 50 ms is what lets Run return.
    QTimer::singleShot(50, [main] { main->Close(); });
    EXPECT_EQ(Application->Run(), 0);

    EXPECT_EQ(counts.closes, 1);
    EXPECT_EQ(Application->MainForm(), nullptr);  // destroyed with the loop's end
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // The frame is centred in the work area: with a 1920 x 1040 work area and a 210 x 130 frame,
    // the form is shown at (855, 455).
    EXPECT_EQ(counts.shownAt, QPoint((work.width() - counts.frame.width()) / 2,
                                     (work.height() - counts.frame.height()) / 2));
}

TEST_F(ApplicationTest, WindowFontIsTahomaAtElevenPixelsWhereInstalledInTheFusionStyle) {
    const QFont font = QApplication::font();
    EXPECT_EQ(font.pixelSize(), 11);
    // The family is checked only where the font file exists; the pixel size and style are checked
    // everywhere.
    if (QFile::exists("/usr/share/wine/fonts/tahoma.ttf")) {
        EXPECT_EQ(font.family(), "Tahoma");
    }
    EXPECT_EQ(QApplication::style()->name(), "fusion");
}

TEST_F(ApplicationTest, ProcessMessagesRunsPostedEvents) {
    bool ran = false;
    // A zero-delay timer is posted as an event, so it runs only when ProcessMessages handles it.
    QTimer::singleShot(0, [&ran] { ran = true; });
    Application->ProcessMessages();
    EXPECT_TRUE(ran);
}

}  // namespace
