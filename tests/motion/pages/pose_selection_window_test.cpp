/*
 * Tests the pose picker against a client folder built on disk: bike frames in column 0, their
 * sessions in column 2 and the chosen session's poses in column 4. Each test builds a window over
 * the fixture's files and drives it with choose(). It then checks either the texts and
 * placeholders shown per column or what sigPoseActivitySelected hands over. The active session is
 * set globally in SetUp before any window is created. A pose emitted by the signal is adopted by
 * the test's own unique_ptr.
 */
#include "motion/pages/pose_selection_window.h"
#include "motion/motion.h"
#include "tests/shell/dialogs_fixture.h"
#include "tests/shell/selection_columns.h"
#include "tests/support/log_capture.h"

#include <QApplication>

#include <memory>
#include <vector>

namespace quarn {
namespace {

using test::buttons;
using test::choose;
using test::mainTexts;
using test::placeholder;

// A client with two bike frames: "Alpha" has the session "Morning" with two
// poses (one untitled; the later one in a subfolder, its extension in capitals),
// a text file, a file ending in "pose" without a dot and a damaged pose, and the
// session "Empty"; "Beta" has no session. The active session is "Morning".
class PoseSelectionWindowTest : public test::DialogsTest {
protected:
    // Builds the layout the class comment describes; frame folders add a trailing year to make and
    // model, while the tests name frames only as "make, model".
    void SetUp() override {
        DialogsTest::SetUp();
        const QString clientFolder = path(QStringLiteral("ann@example.com"));
        store(client, clientFolder, "info.client");
        // Kept because Alpha's two sessions and all of Morning's files are placed beneath this
        // folder.
        frameFolder = clientFolder + QStringLiteral("/Alpha_Road_2020");
        storeFrame(QStringLiteral("Alpha"), QStringLiteral("Road"), frameFolder);
        storeFrame(QStringLiteral("Beta"), QStringLiteral("Tri"), clientFolder + QStringLiteral("/Beta_Tri_2021"));

        sessionFolder = frameFolder + QStringLiteral("/Morning");
        active.title = QStringLiteral("Morning");
        store(active, sessionFolder, "info.session");
        // Built on the same frame and client pointers as active; only its title and folder differ.
        Session empty(&activeFrame, &client);
        empty.title = QStringLiteral("Empty");
        store(empty, frameFolder + QStringLiteral("/Empty"), "info.session");

        // An empty title; the listing test expects it to appear under the default text "Pose
        // Activity" with its time of day.
        storePose(QString(), QDateTime(QDate(2026, 3, 1), QTime(8, 15), Qt::LocalTime), sessionFolder, "a.pose");
        // One folder deeper and with an upper-case extension; the tests still expect it listed and
        // handed over with this full path.
        storePose(QStringLiteral("Later one (Left)"), QDateTime(QDate(2026, 3, 2), QTime(9, 40, 5), Qt::LocalTime),
                  sessionFolder + QStringLiteral("/older captures"), "Later.POSE");
        // A well-formed pose whose name has no dot before "pose"; the tests expect it to be left
        // out of the listing.
        storePose(QStringLiteral("No dot"), QDateTime(QDate(2026, 3, 3), QTime(7, 0), Qt::LocalTime), sessionFolder,
                  "nodotpose");
        // Motion-like content under a .txt name, also expected to be left out.
        writeFile(sessionFolder + QStringLiteral("/notes.txt"), "<motion></motion>");
        // A .pose file whose root element is not a motion; it is listed last as a damaged record
        // named by its session folder and file.
        brokenPath = sessionFolder + QStringLiteral("/broken.pose");
        writeFile(brokenPath, "<kroActivity><title>not a pose</title></kroActivity>");

        // Makes Morning the active session for every window the tests create.
        GlobalData::instance()->activeSession = &active;
    }

    void storeFrame(const QString& make, const QString& model, const QString& folder) {
        BikeFrame frame(&client);
        frame.setMake(make);
        frame.setModel(model);
        store(frame, folder, "info.bike");
    }

    // Only title and date/time are set; the time of day becomes the "Time:" text of the listed
    // row.
    void storePose(const QString& title, const QDateTime& at, const QString& folder, const char* fileName) {
        Motion pose;
        pose.title = title;
        pose.dateTime = at;
        store(pose, folder, fileName);
    }

    // Writes raw bytes without store(), so the file can hold content that is not a valid record.
    // ASSERT_TRUE in a void helper returns only from this function, so the caller carries on after
    // a failed open.
    static void writeFile(const QString& filePath, const char* text) {
        QFile file(filePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    UserClient client;
    // Never written to disk; it only serves as the frame pointer for both session objects.
    BikeFrame activeFrame{&client};
    // Declared after client and activeFrame because it is constructed from their addresses, and
    // members are initialised in declaration order.
    Session active{&activeFrame, &client};
    QString frameFolder;
    QString sessionFolder;
    QString brokenPath;
};

TEST_F(PoseSelectionWindowTest, ListsEveryPoseOfTheSessionTheNewestFirstAndTheDamagedOneLast) {
    PoseSelectionWindow window;
    window.show();
    QStringList frames = mainTexts(window, 0);
    // Sorted before comparing, since the order of the frame rows is not asserted.
    frames.sort();
    EXPECT_EQ(frames, (QStringList{QStringLiteral("Alpha, Road"), QStringLiteral("Beta, Tri")}));
    EXPECT_EQ(placeholder(window, 2), QStringLiteral("Please select a Bike Frame first"));
    EXPECT_EQ(placeholder(window, 4), QStringLiteral("Please select a Session first"));

    choose(window, 0, QStringLiteral("Alpha, Road"));
    choose(window, 2, QStringLiteral("Morning"));
    const std::vector<RecordButton*> rows = buttons(window, 4);
    // Three of Morning's five files: the nested upper-case pose, the untitled pose and the damaged
    // file.
    ASSERT_EQ(rows.size(), 3u);
    QStringList texts;
    for (RecordButton* b : rows)
        texts << (b->damage() ? b->accessibleName() : b->mainText() + " " + b->bottomLeftText());
    // Newest first by date/time (09:40:05 before 08:15:00), with the damaged record after all
    // readable ones.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Later one (Left) Time: 09:40:05"),
                                  QStringLiteral("Pose Activity Time: 08:15:00"),
                                  QStringLiteral("Morning/broken.pose, damaged")}));
    // Loading must leave no override cursor set.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PoseSelectionWindowTest, AHugeTitleIsShownAndLoggedOnlyInPart) {
    const QString huge(1000000, QLatin1Char('t'));
    storePose(huge, QDateTime(QDate(2026, 3, 4), QTime(6, 0), Qt::LocalTime), sessionFolder, "huge.pose");
    test::LogCapture log;
    PoseSelectionWindow window;
    window.show();
    choose(window, 0, QStringLiteral("Alpha, Road"));
    choose(window, 2, QStringLiteral("Morning"));

    const QStringList shown = mainTexts(window, 4);
    // The three earlier rows plus huge.pose, which is listed first.
    ASSERT_EQ(shown.size(), 4);
    // The shown title is cut to 255 characters followed by "...".
    EXPECT_EQ(shown[0], huge.left(255) + QStringLiteral("..."));
    // No log line may carry the whole title; the first 80 characters are enough to identify a
    // failing line.
    for (const QString& line : log.lines()) EXPECT_LT(line.size(), 1000) << line.left(80).toStdString();
    EXPECT_TRUE(log.hasLineWith({QStringLiteral("loaded motion title: "), huge.left(255) + QStringLiteral("...")}));
}

TEST_F(PoseSelectionWindowTest, EmptyChoicesSayWhatIsMissingInTheThirdColumn) {
    PoseSelectionWindow window;
    window.show();
    choose(window, 0, QStringLiteral("Beta, Tri"));
    // Column 2's prompt stays unchanged because Beta has no sessions, while column 4 reports that
    // absence.
    EXPECT_EQ(placeholder(window, 2), QStringLiteral("Please select a Bike Frame first"));
    EXPECT_EQ(placeholder(window, 4), QStringLiteral("No Sessions Available"));

    choose(window, 0, QStringLiteral("Alpha, Road"));
    // Morning and Empty.
    EXPECT_EQ(mainTexts(window, 2).size(), 2);
    EXPECT_EQ(placeholder(window, 4), QStringLiteral("Please select a Session first"));
    choose(window, 2, QStringLiteral("Empty"));
    EXPECT_EQ(placeholder(window, 4), QStringLiteral("No Pose Activities Available"));
    choose(window, 2, QStringLiteral("Morning"));
    EXPECT_EQ(mainTexts(window, 4).size(), 3);

    // Choosing a frame again drops the poses of the session chosen before.
    choose(window, 0, QStringLiteral("Alpha, Road"));
    EXPECT_EQ(placeholder(window, 4), QStringLiteral("Please select a Session first"));
    choose(window, 0, QStringLiteral("Beta, Tri"));
    EXPECT_TRUE(mainTexts(window, 2).isEmpty());
    // After a frame with no sessions, column 2 shows this placeholder instead of its first prompt.
    EXPECT_EQ(placeholder(window, 2), QStringLiteral("<a column>"));
    EXPECT_EQ(placeholder(window, 4), QStringLiteral("No Sessions Available"));
}

TEST_F(PoseSelectionWindowTest, AChoiceHandsOverThePoseOnceAndNamesItsFrame) {
    std::vector<std::unique_ptr<Motion>> received;
    QStringList frameMakes;
    {
        PoseSelectionWindow window;
        QObject::connect(&window, &PoseSelectionWindow::sigPoseActivitySelected, [&](Motion* pose, BikeFrame* frame) {
            // The slot adopts the Motion, so the test owns each emitted pose from here on.
            received.emplace_back(pose);
            frameMakes << (frame ? frame->make() : QStringLiteral("<none>"));
        });
        window.show();
        choose(window, 0, QStringLiteral("Alpha, Road"));
        choose(window, 2, QStringLiteral("Morning"));
        choose(window, 4, QStringLiteral("Later one (Left)"));
        // A choice in column 4 hides the window.
        EXPECT_FALSE(window.isVisible());
        // A second choice on the hidden window must not emit again, so received stays at one
        // entry.
        choose(window, 4, QStringLiteral("Pose Activity"));
    }  // the window frees what it kept; the received pose stays whole

    ASSERT_EQ(received.size(), 1u);
    ASSERT_TRUE(received[0]);
    EXPECT_EQ(received[0]->title, QStringLiteral("Later one (Left)"));
    EXPECT_EQ(toQString(received[0]->file_name()), sessionFolder + QStringLiteral("/older captures/Later.POSE"));
    // The frame passed along is the one chosen in column 0.
    EXPECT_EQ(frameMakes, QStringList{QStringLiteral("Alpha")});
}

TEST_F(PoseSelectionWindowTest, ClosingWithoutAChoiceEmitsNothing) {
    int emitted = 0;
    auto window = std::make_unique<PoseSelectionWindow>();
    QObject::connect(window.get(), &PoseSelectionWindow::sigPoseActivitySelected,
                     [&](Motion*, BikeFrame*) { ++emitted; });
    window->show();
    choose(*window, 0, QStringLiteral("Alpha, Road"));
    choose(*window, 2, QStringLiteral("Morning"));
    // Closing after a session but without a pose must emit nothing.
    window->close();
    window.reset();  // frees every record it read
    EXPECT_EQ(emitted, 0);
}

}  // namespace
}  // namespace quarn
