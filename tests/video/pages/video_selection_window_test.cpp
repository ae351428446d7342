// The window that picks a saved video pair of the active session's client.

#include "video/pages/video_selection_window.h"
#include "tests/shell/dialogs_fixture.h"
#include "tests/shell/selection_columns.h"
#include "tests/support/damaged_files.h"
#include "video/pages/video_activity_button.h"

#include <QApplication>
#include <QTimer>

#include <vector>

namespace quarn {
namespace {

using test::choose;
using test::mainTexts;
using test::placeholder;
using test::shownIn;

// The pair buttons of the third column, top to bottom.
std::vector<VideoActivityButton*> pairButtons(const QDialog& window) {
    std::vector<VideoActivityButton*> found;
    // Grid column 4 holds the video column, under the heading checked in HintsSayWhatToChooseNext.
    // Anything else there, such as a placeholder, yields an empty list.
    auto* column = qobject_cast<ButtonSelectionWidget*>(shownIn(window, 4));
    if (!column) return found;
    for (auto* b : column->findChildren<VideoActivityButton*>()) found.push_back(b);
    // Child lookup gives no on-screen order, so the buttons are sorted by vertical position to
    // read them top to bottom.
    std::sort(found.begin(), found.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    return found;
}

// Keeps only the file name of each pair's first video, so the expected lists do not depend on the
// scratch path.
QStringList firstFileNames(const QDialog& window) {
    QStringList names;
    for (VideoActivityButton* b : pairButtons(window)) names << QFileInfo(b->videoOne()).fileName();
    return names;
}

// A client with the bike frames "Alpha" (sessions "Morning", holding the
// videos, and "Empty") and "Beta" (no session). The active session is "Morning".
class VideoSelectionWindowTest : public test::DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        // The client folder sits in the test's scratch area, and the frame and session folders
        // nest inside it.
        const QString clientFolder = path(QStringLiteral("ann@example.com"));
        store(client, clientFolder, "info.client");
        const QString frameFolder = clientFolder + QStringLiteral("/Alpha_Road_2020");
        storeFrame(QStringLiteral("Alpha"), frameFolder);
        storeFrame(QStringLiteral("Beta"), clientFolder + QStringLiteral("/Beta_Tri_2021"));
        sessionFolder = frameFolder + QStringLiteral("/Morning");
        active.title = QStringLiteral("Morning");
        store(active, sessionFolder, "info.session");
        Session empty(&activeFrame, &client);
        empty.title = QStringLiteral("Empty");
        store(empty, frameFolder + QStringLiteral("/Empty"), "info.session");
        // The subfolder lets the tests check that a video one level below the session folder is
        // listed too.
        ASSERT_TRUE(QDir().mkpath(sessionFolder + QStringLiteral("/older")));
        // The names mix complete pairs, first files with no second, a case-variant extension, a
        // name with no dot before avi, a text file and a nested file. Empty files are enough
        // because only the names matter.
        for (const char* name : {"Fit1.avi", "Fit2.avi", "Solo1.avi", "Fit1.AVI", "Fit1xavi", "Zeta1.avi", "Alpha1.avi",
                                 "Alpha2.avi", "notes.txt", "older/Deep1.avi"}) {
            // Opening for writing creates an empty file.
            QFile file(sessionFolder + QLatin1Char('/') + QLatin1String(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // The window takes its active session from the global data, which is pointed at Morning
        // here.
        GlobalData::instance()->activeSession = &active;
    }

    // Every stored frame has the model Road, so its row reads as the make followed by ", Road".
    void storeFrame(const QString& make, const QString& folder) {
        BikeFrame frame(&client);
        frame.setMake(make);
        frame.setModel(QStringLiteral("Road"));
        store(frame, folder, "info.bike");
    }

    // The session column fills only after a frame is chosen, so the frame must be picked before
    // the session.
    void openMorning(VideoSelectionWindow& window) {
        window.show();
        choose(window, 0, QStringLiteral("Alpha, Road"));
        choose(window, 2, QStringLiteral("Morning"));
    }

    // The client is declared first and activeFrame before active, because each later member is
    // built with the addresses of the earlier ones.
    UserClient client;
    BikeFrame activeFrame{&client};
    Session active{&activeFrame, &client};
    QString sessionFolder;
};

TEST_F(VideoSelectionWindowTest, ADamagedBikeFrameOrSessionIsARowThatChoosesNothingAndIsKept) {
    const QString frameFile = path(QStringLiteral("ann@example.com/Beta_Tri_2021/info.bike"));
    const QString sessionFile = path(QStringLiteral("ann@example.com/Alpha_Road_2020/Empty/info.session"));
    const QByteArray wholeFrame = test::bytesAt(frameFile);
    const QByteArray wholeSession = test::bytesAt(sessionFile);
    // Each form yields one damaged variant of each file, and the same index is used for both files
    // in each pass.
    const std::vector<test::DamagedForm> frames = test::damagedForms(wholeFrame);
    const std::vector<test::DamagedForm> sessions = test::damagedForms(wholeSession);
    // The damaged row of a shown column; null when it has none.
    const auto damagedRow = [](const QDialog& window, int column) -> RecordButton* {
        for (RecordButton* b : test::buttons(window, column)) {
            if (b->damage()) return b;
        }
        return nullptr;
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(frames[i].name);
        ASSERT_TRUE(test::putBytes(frameFile, frames[i].bytes));
        ASSERT_TRUE(test::putBytes(sessionFile, sessions[i].bytes));
        VideoSelectionWindow window;
        window.show();
        // Both frame rows remain: Alpha and the damaged Beta row, which is kept rather than
        // dropped.
        EXPECT_EQ(test::buttons(window, 0).size(), 2u);
        RecordButton* frame = damagedRow(window, 0);
        ASSERT_NE(frame, nullptr);
        // The damaged row is named by its path below the client folder, followed by ", damaged".
        EXPECT_EQ(frame->accessibleName(), QStringLiteral("Beta_Tri_2021/info.bike, damaged"));
        // Clicking the damaged row selects no frame, so the session column still asks for one.
        frame->click();
        EXPECT_EQ(placeholder(window, 2), QStringLiteral("Please select a Bike Frame first"));

        choose(window, 0, QStringLiteral("Alpha, Road"));
        // Both sessions appear: Morning, and the damaged Empty row.
        EXPECT_EQ(test::buttons(window, 2).size(), 2u);
        RecordButton* session = damagedRow(window, 2);
        ASSERT_NE(session, nullptr);
        // The tooltip carries the damaged file's full path.
        EXPECT_TRUE(session->toolTip().contains(sessionFile)) << session->toolTip().toStdString();
        session->click();
        EXPECT_EQ(placeholder(window, 4), QStringLiteral("Please select a Session first"));
        window.close();
        // Once the window is closed, both files still hold exactly the damaged bytes written
        // before the pass.
        EXPECT_EQ(test::bytesAt(frameFile), frames[i].bytes);
        EXPECT_EQ(test::bytesAt(sessionFile), sessions[i].bytes);
    }
}

// Only first files are listed, sorted by file name from largest to smallest whatever their folder.
// Fit1xavi comes before Fit1.avi because x sorts after the dot, and Deep1 from the subfolder falls
// between Fit1.avi and Alpha1.
TEST_F(VideoSelectionWindowTest, ListsTheFirstFileOfEveryPairTheLargestNameFirst) {
    VideoSelectionWindow window;
    openMorning(window);
    EXPECT_EQ(firstFileNames(window),
              (QStringList{QStringLiteral("Zeta1.avi"), QStringLiteral("Solo1.avi"), QStringLiteral("Fit1xavi"),
                           QStringLiteral("Fit1.avi"), QStringLiteral("Deep1.avi"), QStringLiteral("Alpha1.avi")}));
    const std::vector<VideoActivityButton*> shown = pairButtons(window);
    ASSERT_EQ(shown.size(), 6u);
    // The button text is the pair's name: Fit1.avi with the 1 dropped gives Fit.avi.
    EXPECT_EQ(shown[3]->text(), QStringLiteral("Fit.avi"));
    EXPECT_EQ(shown[3]->videoTwo(), sessionFolder + QStringLiteral("/Fit2.avi"));
    // The second path is formed from the first by turning Solo1 into Solo2.
    EXPECT_EQ(shown[1]->videoTwo(), sessionFolder + QStringLiteral("/Solo2.avi"));  // missing: one view
    // A nested video keeps its subfolder in its full path.
    EXPECT_EQ(shown[4]->videoOne(), sessionFolder + QStringLiteral("/older/Deep1.avi"));
    // Listing leaves no override cursor set.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(VideoSelectionWindowTest, HintsSayWhatToChooseNext) {
    VideoSelectionWindow window;
    window.show();
    // The window's layout is a grid, and row 0, column 4 holds the video column's heading.
    auto* grid = qobject_cast<QGridLayout*>(window.layout());
    EXPECT_EQ(qobject_cast<QLabel*>(grid->itemAtPosition(0, 4)->widget())->text(), QStringLiteral("Select Video"));
    EXPECT_EQ(placeholder(window, 2), QStringLiteral("Please select a Bike Frame first"));
    EXPECT_EQ(placeholder(window, 4), QStringLiteral("Please slect a Video first"));

    // Beta has no session, so the session column keeps its placeholder, while the video column now
    // asks for a session.
    choose(window, 0, QStringLiteral("Beta, Road"));
    EXPECT_EQ(placeholder(window, 2), QStringLiteral("Please select a Bike Frame first"));
    EXPECT_EQ(placeholder(window, 4), QStringLiteral("Please select a Session first"));

    choose(window, 0, QStringLiteral("Alpha, Road"));
    EXPECT_EQ(placeholder(window, 4), QStringLiteral("Please select a Session first"));
    choose(window, 2, QStringLiteral("Empty"));
    // A session that exists but holds no videos gets its own placeholder, different from the one
    // shown when no session is chosen.
    EXPECT_EQ(placeholder(window, 4), QStringLiteral("No Videos Available"));
    choose(window, 2, QStringLiteral("Morning"));
    EXPECT_EQ(pairButtons(window).size(), 6u);
}

TEST_F(VideoSelectionWindowTest, AChoiceHandsOverBothPathsOnceAndAccepts) {
    std::vector<std::pair<QString, QString>> received;
    VideoSelectionWindow window;
    // Records every emission, so the count shows whether the signal fired exactly once.
    QObject::connect(&window, &VideoSelectionWindow::sigVideoSelected,
                     [&](const QString& one, const QString& two) { received.emplace_back(one, two); });
    openMorning(window);
    // exec() blocks, so the clicks are queued with a zero timer to run inside the dialog's own
    // event loop.
    QTimer::singleShot(0, [&] {
        for (VideoActivityButton* b : pairButtons(window)) {
            // Clicks only the button whose first video is Fit1.avi.
            if (b->videoOne().endsWith(QStringLiteral("/Fit1.avi"))) b->click();
        }
        // A second click, handled before the window has gone, is ignored.
        if (!pairButtons(window).empty()) pairButtons(window)[0]->click();
        if (window.isVisible()) window.reject();  // no test hangs on a window left open
    });
    // The Fit1 click closes the dialog with Accepted, so the queued reject is skipped once the
    // window is no longer visible.
    EXPECT_EQ(window.exec(), QDialog::Accepted);
    // Exactly one emission, even though a second button was clicked.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first, sessionFolder + QStringLiteral("/Fit1.avi"));
    EXPECT_EQ(received[0].second, sessionFolder + QStringLiteral("/Fit2.avi"));
}

TEST_F(VideoSelectionWindowTest, ClosingWithoutAChoiceRejects) {
    int emitted = 0;
    // The window is owned through a pointer so it can be destroyed before the count is checked.
    auto window = std::make_unique<VideoSelectionWindow>();
    QObject::connect(window.get(), &VideoSelectionWindow::sigVideoSelected, [&] { ++emitted; });
    openMorning(*window);
    // Closes the window from inside its running event loop, with no pair chosen.
    QTimer::singleShot(0, [&] { window->close(); });
    EXPECT_EQ(window->exec(), QDialog::Rejected);
    // Destroying the window first means an emission during teardown would also be counted.
    window.reset();
    EXPECT_EQ(emitted, 0);
}

}  // namespace
}  // namespace quarn
