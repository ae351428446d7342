/*
 * Tests the window that picks a stored Kro activity by walking a client folder in three columns:
 * bike frames in column 0, sessions in column 2 and activity files in column 4. Each choice fills
 * the next column or shows a placeholder. Damaged sessions and records appear as rows that choose
 * nothing. A choice emits the record and a freshly read frame once and hides the window; a window
 * closed without a choice emits nothing. The fixture builds the folders with the records' own
 * writers, plus raw files for the odd cases.
 */
#include "digitizing/pages/kro_selection_window.h"

#include "core/records/activity_kro_data.h"
#include "digitizing/pages/kro_activity_button.h"
#include "tests/shell/dialogs_fixture.h"
#include "tests/shell/selection_columns.h"
#include "tests/support/damaged_files.h"
#include "tests/support/log_capture.h"
#include "tests/support/whole_text.h"

#include <QLabel>
#include <QTest>

#include <memory>
#include <vector>

namespace quarn {
namespace {

using test::buttons;
using test::choose;
using test::mainTexts;
using test::placeholder;

// A client with two bike frames: "Alpha" has the session "Morning" with two
// Kro activities (saved a day apart at the same time, the extension in either
// letter case), a text file and a damaged activity (another kind of record
// under a ".kro" name), and the session "Empty";
// "Beta" has no session. The active session is "Morning".
class KroSelectionWindowTest : public test::DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        const QString clientFolder = path(QStringLiteral("ann@example.com"));
        store(client, clientFolder, "info.client");
        // The folder names carry make, model and a year, while the list shows "make, model".
        // Beta's folder gets no session.
        frameFolder = clientFolder + QStringLiteral("/Alpha_Road_2020");
        storeFrame(QStringLiteral("Alpha"), QStringLiteral("Road"), frameFolder);
        storeFrame(QStringLiteral("Beta"), QStringLiteral("Tri"), clientFolder + QStringLiteral("/Beta_Tri_2021"));

        sessionFolder = frameFolder + QStringLiteral("/Morning");
        active.title = QStringLiteral("Morning");
        store(active, sessionFolder, "info.session");
        // The Empty session is stored in its own folder, so the Alpha frame lists two sessions.
        Session empty(&activeFrame, &client);
        empty.title = QStringLiteral("Empty");
        store(empty, frameFolder + QStringLiteral("/Empty"), "info.session");

        // An empty title, shown as "Kro Activity" in the list. Both records are at 08:15 a day
        // apart, so the date alone decides that "Later one" comes first.
        storeKro(QString(), QDateTime(QDate(2026, 3, 1), QTime(8, 15), Qt::LocalTime), "a.kro");
        storeKro(QStringLiteral("Later one"), QDateTime(QDate(2026, 3, 2), QTime(8, 15), Qt::LocalTime), "A.KRO");
        // Holds Kro markup but is not listed, because its name does not end in ".kro".
        writeFile(sessionFolder + QStringLiteral("/notes.txt"), "<kroActivity></kroActivity>");
        brokenPath = sessionFolder + QStringLiteral("/broken.kro");
        // A ".kro" name holding another kind of record, listed as a damaged row.
        writeFile(brokenPath, "<motion><title>not an activity</title></motion>");

        GlobalData::instance()->activeSession = &active;
    }

    // Stores a frame under the client with only its make and model set.
    void storeFrame(const QString& make, const QString& model, const QString& folder) {
        BikeFrame frame(&client);
        frame.setMake(make);
        frame.setModel(model);
        store(frame, folder, "info.bike");
    }

    // Stores a record tied to the active frame, with the given title and time.
    void storeKro(const QString& title, const QDateTime& at, const char* fileName) {
        ActivityKroData kro(&activeFrame);
        kro.title = title;
        kro.dateTime = at;
        store(kro, sessionFolder, fileName);
    }

    // Writes raw bytes without any record writer, to make files no writer would produce.
    static void writeFile(const QString& filePath, const char* text) {
        QFile file(filePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    UserClient client;
    BikeFrame activeFrame{&client};
    Session active{&activeFrame, &client};
    QString frameFolder;
    QString sessionFolder;
    QString brokenPath;
};

// The frame order is not fixed, so it is sorted before the compare. Until a frame is chosen, both
// later columns show placeholders.
TEST_F(KroSelectionWindowTest, ListsTheClientsFramesAndAsksForAFrameFirst) {
    KroSelectionWindow window;
    window.show();
    QStringList frames = mainTexts(window, 0);
    frames.sort();
    EXPECT_EQ(frames, (QStringList{QStringLiteral("Alpha, Road"), QStringLiteral("Beta, Tri")}));
    EXPECT_EQ(placeholder(window, 2), QStringLiteral("Please select a Bike Frame first"));
    EXPECT_EQ(placeholder(window, 4), QStringLiteral("Please select a Session first"));

    // At its smallest, every hint reads whole inside its own column.
    window.resize(0, 0);
    // Waits until the window is shown at its smallest size, so the labels are measured at that
    // size.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window)) continue;
        EXPECT_TRUE(test::showsWholeText(*label)) << test::wholeTextReport(*label);
        EXPECT_TRUE(test::horizontallyInsideItsParents(*label)) << test::wholeTextReport(*label);
    }
}

// Both a missing active session and one that was never stored give an empty frame column and a log
// line.
TEST_F(KroSelectionWindowTest, WithoutAStoredActiveSessionNoFolderIsWalked) {
    Session unsaved(&activeFrame, &client);  // no file: its folder would be the working folder
    for (Session* session : {static_cast<Session*>(nullptr), &unsaved}) {
        test::LogCapture log;
        GlobalData::instance()->activeSession = session;
        KroSelectionWindow window;
        EXPECT_TRUE(buttons(window, 0).empty());
        EXPECT_TRUE(log.contains(QStringLiteral("needs a stored active session")));
    }
}

// Only whole rows are ordered here: the latest first, and the untitled one under the default name.
// The damaged file is still listed, as a third row.
TEST_F(KroSelectionWindowTest, ListsEveryKroFileTheLatestFirst) {
    KroSelectionWindow window;
    window.show();
    choose(window, 0, QStringLiteral("Alpha, Road"));
    QStringList sessions = mainTexts(window, 2);
    sessions.sort();
    EXPECT_EQ(sessions, (QStringList{QStringLiteral("Empty"), QStringLiteral("Morning")}));
    choose(window, 2, QStringLiteral("Morning"));

    std::vector<RecordButton*> whole;
    for (RecordButton* b : buttons(window, 4)) {
        if (!b->damage()) whole.push_back(b);
    }
    ASSERT_EQ(whole.size(), 2u);
    EXPECT_EQ(whole[0]->mainText(), QStringLiteral("Later one"));
    EXPECT_EQ(whole[1]->mainText(), QStringLiteral("Kro Activity"));
    for (RecordButton* b : whole) EXPECT_EQ(b->bottomLeftText(), QStringLiteral("Time: 08:15:00"));
    EXPECT_EQ(buttons(window, 4).size(), 3u) << "the damaged one too";
}

// A session or a Kro record that does not read whole is a row of its column
// that says so, with the reason in its tool tip and description, and that
// chooses nothing; neither file is written.
TEST_F(KroSelectionWindowTest, ADamagedSessionOrKroRecordIsARowThatCannotBeChosen) {
    // The Empty session's file is replaced by the third damaged form, and both damaged files'
    // bytes are kept to compare after the window closes.
    const QString cutSession = frameFolder + QStringLiteral("/Empty/info.session");
    ASSERT_TRUE(test::putBytes(cutSession, test::damagedForms(test::bytesAt(cutSession))[2].bytes));
    const QByteArray sessionBefore = test::bytesAt(cutSession);
    const QByteArray kroBefore = test::bytesAt(brokenPath);
    int emitted = 0;
    KroSelectionWindow window;
    // Counts emissions and frees whatever is handed over, so an emission would fail the count
    // without leaking.
    QObject::connect(&window, &KroSelectionWindow::sigKroActivitySelected, [&](ActivityKroData* kro, BikeFrame* frame) {
        ++emitted;
        delete kro;
        delete frame;
    });
    window.show();
    choose(window, 0, QStringLiteral("Alpha, Road"));

    const auto damagedRow = [&](int column) -> RecordButton* {
        for (RecordButton* b : buttons(window, column)) {
            if (b->damage()) return b;
        }
        return nullptr;
    };
    struct Case {
        int column;
        const char* name;
        QString file;
        const char* thirdColumn;  // what it shows after the click
    };
    // The damaged session sits in column 2, and clicking it leaves column 4 asking for a session.
    // The damaged record is in column 4 once Morning is chosen.
    const Case cases[] = {{2, "Empty/info.session", cutSession, "Please select a Session first"},
                          {4, "Morning/broken.kro", brokenPath, "<a column>"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.column == 4) choose(window, 2, QStringLiteral("Morning"));
        RecordButton* row = damagedRow(c.column);
        ASSERT_NE(row, nullptr);
        // The accessible name is the path under the frame folder with ", damaged" added.
        EXPECT_EQ(row->accessibleName(), QString::fromLatin1(c.name) + QStringLiteral(", damaged"));
        EXPECT_TRUE(row->toolTip().contains(c.file)) << row->toolTip().toStdString();
        EXPECT_TRUE(row->toolTip().contains(QStringLiteral("is damaged and was kept")));
        EXPECT_EQ(row->accessibleDescription(), row->toolTip());
        row->click();
        // The click leaves the row unticked.
        EXPECT_FALSE(row->isChecked());
        // Nothing was listed or handed over: the third column shows what it showed.
        EXPECT_EQ(placeholder(window, 4), QString::fromLatin1(c.thirdColumn));
    }
    // The window stays open, and closing it writes neither file.
    EXPECT_EQ(emitted, 0);
    EXPECT_TRUE(window.isVisible());
    window.close();
    EXPECT_EQ(test::bytesAt(cutSession), sessionBefore);
    EXPECT_EQ(test::bytesAt(brokenPath), kroBefore);
}

// Each choice resets the columns after it: Beta has no sessions, and a new frame choice takes
// column 4 back to asking for a session.
TEST_F(KroSelectionWindowTest, EmptyChoicesShowTheirPlaceholders) {
    KroSelectionWindow window;
    window.show();
    choose(window, 0, QStringLiteral("Alpha, Road"));
    choose(window, 2, QStringLiteral("Empty"));
    EXPECT_EQ(placeholder(window, 4), QStringLiteral("No Kro Activities Available"));

    choose(window, 2, QStringLiteral("Morning"));
    EXPECT_EQ(mainTexts(window, 4).size(), 3);
    choose(window, 0, QStringLiteral("Beta, Tri"));
    EXPECT_EQ(placeholder(window, 2), QStringLiteral("No Sessions Available"));
    EXPECT_EQ(placeholder(window, 4), QStringLiteral("Please select a Session first"));

    choose(window, 0, QStringLiteral("Alpha, Road"));
    EXPECT_EQ(mainTexts(window, 2).size(), 2);
    EXPECT_EQ(placeholder(window, 4), QStringLiteral("Please select a Session first"));
}

// Choosing "Later one" emits and hides the window, and a second choice on the hidden window emits
// nothing. The receiver owns what it gets, and both objects must outlive the window.
TEST_F(KroSelectionWindowTest, AChoiceHandsOverTheActivityAndItsFrameOnce) {
    std::vector<std::pair<std::unique_ptr<ActivityKroData>, std::unique_ptr<BikeFrame>>> received;
    {
        KroSelectionWindow window;
        QObject::connect(&window, &KroSelectionWindow::sigKroActivitySelected,
                         [&](ActivityKroData* kro, BikeFrame* frame) { received.emplace_back(kro, frame); });
        window.show();
        choose(window, 0, QStringLiteral("Alpha, Road"));
        choose(window, 2, QStringLiteral("Morning"));
        choose(window, 4, QStringLiteral("Later one"));
        EXPECT_FALSE(window.isVisible());
        choose(window, 4, QStringLiteral("Kro Activity"));
    }  // the window frees what it kept; the received records stay whole

    ASSERT_EQ(received.size(), 1u);
    ASSERT_TRUE(received[0].first && received[0].second);
    EXPECT_EQ(received[0].first->title, QStringLiteral("Later one"));
    // The record's frame is the active frame, while the second object is a separate frame read
    // from the Alpha folder.
    EXPECT_EQ(received[0].first->bikeFrame(), &activeFrame);
    EXPECT_EQ(received[0].second->make(), QStringLiteral("Alpha"));
    EXPECT_EQ(filePath(*received[0].second), frameFolder + QStringLiteral("/info.bike"));
}

// Closing and then destroying the window after two choices but no activity choice never emits.
TEST_F(KroSelectionWindowTest, ClosingWithoutAChoiceEmitsNothing) {
    int emitted = 0;
    auto window = std::make_unique<KroSelectionWindow>();
    QObject::connect(window.get(), &KroSelectionWindow::sigKroActivitySelected,
                     [&](ActivityKroData*, BikeFrame*) { ++emitted; });
    window->show();
    choose(*window, 0, QStringLiteral("Alpha, Road"));
    choose(*window, 2, QStringLiteral("Morning"));
    window->close();
    window.reset();  // frees every record it read
    EXPECT_EQ(emitted, 0);
}

}  // namespace
}  // namespace quarn
