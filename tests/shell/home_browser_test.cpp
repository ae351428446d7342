// The home browser: client, bike frame and session columns read from folders on
// disk, their order, the search box, and choosing a session into the main window.

#include "core/app/display_profile.h"
#include "core/app/global_data.h"
#include "core/records/bike_frame.h"
#include "core/records/record_file_walk.h"
#include "core/records/session.h"
#include "core/records/user_client.h"
#include "platform/clock.h"
#include "platform/gui/message_box.h"
#include "shell/active_session_widget.h"
#include "shell/bike_frame_button.h"
#include "shell/button_selection_widget.h"
#include "shell/client_button.h"
#include "shell/client_column.h"
#include "shell/client_list_model.h"
#include "shell/client_row_delegate.h"
#include "shell/home_screen.h"
#include "shell/main_tab_widget.h"
#include "shell/main_widget.h"
#include "shell/new_client_dialog.h"
#include "shell/session_button.h"
#include "shell/session_tab_widget.h"
#include "tests/support/damaged_files.h"
#include "tests/support/isolated_environment.h"
#include "tests/support/screen_reader_names.h"
#include "tests/support/tab_walk.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace quarn {
namespace {

namespace fs = std::filesystem;

// Each test writes client, frame and session folders under the isolated data root, builds a
// HomeScreen or a full MainWidget over them, and checks what the columns show and what choosing
// does. The fixture is also the clock seam, so ages and times read the same on every run, and it
// answers every message box with Ok while keeping each text in messages.
class HomeBrowserTest : public test::IsolatedTest, public platform::ClockSeam {
protected:
    // The screen size is fixed before any screen is built, so layouts do not depend on the machine
    // running the tests.
    void SetUp() override {
        IsolatedTest::SetUp();
        platform::setClockSeam(this);
        DisplayProfile::instance()->setScreenSize(1280, 800);
        // Records each message text and answers Ok, so no box waits for a user; tests then inspect
        // messages to see what was said.
        platform::setMessageBoxAnswerer([this](const QString&, const QString& text, QMessageBox::StandardButtons) {
            messages.push_back(text);
            return static_cast<int>(QMessageBox::Ok);
        });
        // Every write helper puts its folders under this path, the same root the screens read
        // clients from.
        root = fs::path(GlobalData::dataRootFolder().toStdString());
    }

    // Widgets go first, then the global session pointer is cleared; the answerer captures this and
    // the seam is this fixture, so both are removed before the fixture is destroyed and later
    // tests cannot reach them.
    void TearDown() override {
        mainWindow.reset();
        home.reset();
        GlobalData::instance()->activeSession = nullptr;
        platform::setMessageBoxAnswerer({});
        platform::setClockSeam(nullptr);
        IsolatedTest::TearDown();
    }

    // Time never moves and sleeps return at once, so code that waits through the seam runs without
    // delay.
    std::int64_t monotonicMs() override { return 0; }
    void sleepMs(int) override {}
    // A fixed current time makes every Age text stable: with the birthdays used below, 1990 gives
    // 36, 1980 gives 46, 1970 gives 56 and mid-2000 gives 26.
    QDateTime currentDateTime() override { return QDateTime(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC); }

    // Writes info.client into a folder named by folder under the root; the email is set to that
    // same folder name, and a failed write is reported without stopping the test.
    fs::path writeClient(const std::string& folder, const QString& first, const QString& last, QDate birthday) {
        const fs::path dir = root / folder;
        fs::create_directories(dir);
        UserClient client;
        client.firstName = first;
        client.lastName = last;
        client.email = QString::fromStdString(folder);
        client.birthday = birthday;
        client.set_file_name((dir / "info.client").string());
        EXPECT_TRUE(client.write_file().is_okay());
        return dir;
    }

    // The owner is a local client the constructor needs; only the frame's own file is written
    // here.
    fs::path writeFrame(const fs::path& dir, const QString& make, const QString& model, int year) {
        fs::create_directories(dir);
        UserClient owner;
        BikeFrame frame(&owner);
        frame.setMake(make);
        frame.setModel(model);
        frame.setYear(year);
        frame.set_file_name((dir / "info.bike").string());
        EXPECT_TRUE(frame.write_file().is_okay());
        return dir;
    }

    // The session gets no frame or client; only its title and start time are set before
    // info.session is written.
    void writeSession(const fs::path& dir, const QString& title, const QDateTime& start) {
        fs::create_directories(dir);
        Session session(nullptr, nullptr);
        session.title = title;
        session.startTime = start;
        session.set_file_name((dir / "info.session").string());
        EXPECT_TRUE(session.write_file().is_okay());
    }

    // The main texts of a column's record buttons, top to bottom.
    static QStringList shownOrder(const ButtonSelectionWidget* column) {
        QStringList texts;
        for (int i = 0; i < column->layout()->count(); ++i) {
            // Walks the layout rather than buttons(), so the order is the one shown top to bottom;
            // items that are not RecordButton are skipped by the cast.
            if (auto* button = qobject_cast<RecordButton*>(column->layout()->itemAt(i)->widget())) {
                // Only a bottom text starting with Age is appended, so client rows read like
                // "Berg, Anna Age: 36" while frame rows, whose text starts with Year, keep the
                // main text alone.
                texts << button->mainText() +
                             (button->bottomLeftText().startsWith("Age") ? " " + button->bottomLeftText() : "");
            }
        }
        return texts;
    }

    // The client rows the column shows, top to bottom, as their buttons read.
    static QStringList shownOrder(const ClientColumn* column) {
        QStringList texts;
        // Reads the rows the view shows, after any search filter, and rebuilds each text from its
        // client with the button's own formatting functions.
        const QAbstractItemModel* rows = column->shownRows();
        for (int row = 0; row < rows->rowCount(); ++row) {
            const UserClient* client = clientOf(rows->index(row, 0));
            texts << UserClientButton::mainTextOf(*client) + " " + UserClientButton::ageTextOf(*client);
        }
        return texts;
    }

    // Each row carries its UserClient pointer under ClientRole; the tests reach records through it
    // rather than through widgets.
    static UserClient* clientOf(const QModelIndex& row) {
        return row.data(ClientListModel::ClientRole).value<UserClient*>();
    }

    // The first shown row whose client's button reads `text`: its main text, or
    // that and its age as shownOrder gives them.
    static QModelIndex rowOf(const ClientColumn* column, const QString& text) {
        const QAbstractItemModel* rows = column->shownRows();
        for (int row = 0; row < rows->rowCount(); ++row) {
            const QModelIndex at = rows->index(row, 0);
            // The display text is the main text, so a caller may name a row by that alone or by
            // that plus its age, which tells apart two clients of the same name; an invalid index
            // means no shown row matched, filtered rows included.
            const QString main = at.data().toString();
            if (main == text || main + " " + UserClientButton::ageTextOf(*clientOf(at)) == text) return at;
        }
        return QModelIndex();
    }

    static void chooseClient(ClientColumn* column, const QString& mainText) {
        const QModelIndex row = rowOf(column, mainText);
        // An ASSERT in a void helper ends only this helper; the missing text is printed to show
        // which name was not found.
        ASSERT_TRUE(row.isValid()) << mainText.toStdString();
        // Choosing goes through the column's choose rather than a click, so tests using this
        // helper need no shown window.
        column->choose(clientOf(row));
    }

    static bool isMarked(const ClientColumn* column, const QString& mainText) {
        // A row counts as marked when its CheckStateRole is Checked; an unmatched name gives an
        // invalid index whose data is empty, so it reads as unmarked.
        return rowOf(column, mainText).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    }

    template <class Button>
    static Button* findButton(const ButtonSelectionWidget* column, const QString& mainText) {
        // Looks through buttons() for one of type Button with that main text; the first match wins
        // and nullptr means none.
        for (QAbstractButton* b : column->buttons()) {
            auto* button = qobject_cast<Button*>(b);
            if (button && button->mainText() == mainText) return button;
        }
        return nullptr;
    }

    HomeScreen& loadHome() {
        // Each call replaces the previous screen, destroying it; the new screen already holds the
        // clients on disk, as the tests that check columns straight after this show.
        home = std::make_unique<HomeScreen>(nullptr);
        return *home;
    }

    fs::path root;
    // Every message box text shown through the answerer, in the order shown.
    std::vector<QString> messages;
    // Owned here so TearDown can destroy the screens in a set order.
    std::unique_ptr<HomeScreen> home;
    std::unique_ptr<MainWidget> mainWindow;
};

TEST_F(HomeBrowserTest, ColumnsAreSorted) {
    const fs::path berg = writeClient("anna@b", "Anna", "Berg", QDate(1990, 1, 1));
    writeClient("ole@b", "Ole", "Berg", QDate(1980, 1, 1));
    writeClient("anna2@b", "Anna", "Berg", QDate(2000, 6, 1));
    writeClient("carl@a", "Carl", "Aas", QDate(1970, 1, 1));
    writeFrame(berg / "f1", "Makerton", "M5", 2015);
    writeFrame(berg / "f2", "Makerton", "M5", 2021);
    writeFrame(berg / "f3", "Alto", "Z", 2010);
    const fs::path sessions = writeFrame(berg / "f4", "Zeta", "Q", 2020);
    writeSession(sessions / "s1", "Later", QDateTime(QDate(2024, 5, 2), QTime(9, 0), Qt::UTC));
    writeSession(sessions / "s2", "Zed first", QDateTime(QDate(2023, 1, 1), QTime(9, 0), Qt::UTC));
    writeSession(sessions / "s3", "Alpha same time", QDateTime(QDate(2024, 5, 2), QTime(9, 0), Qt::UTC));

    HomeScreen& screen = loadHome();
    // Sorted by last name, then first name, and two clients of the same name by age, younger
    // first: 26 above 36.
    EXPECT_EQ(shownOrder(screen.clientColumn()),
              (QStringList{"Aas, Carl Age: 56", "Berg, Anna Age: 26", "Berg, Anna Age: 36", "Berg, Ole Age: 46"}));

    chooseClient(screen.clientColumn(), "Berg, Anna Age: 36");
    EXPECT_EQ(shownOrder(screen.bikeFrameColumn()),
              (QStringList{"Alto, Z", "Makerton, M5", "Makerton, M5", "Zeta, Q"}));
    QStringList years;
    for (int i = 0; i < screen.bikeFrameColumn()->layout()->count(); ++i) {
        if (auto* b = qobject_cast<BikeFrameButton*>(screen.bikeFrameColumn()->layout()->itemAt(i)->widget())) {
            years << b->bottomLeftText();
        }
    }
    // The two Makerton M5 rows tie on make and model, so year decides, 2021 above 2015; the years
    // are read from the layout, so this is the shown order.
    EXPECT_EQ(years, (QStringList{"Year: 2010", "Year: 2021", "Year: 2015", "Year: 2020"})) << "newer frame first";

    findButton<BikeFrameButton>(screen.bikeFrameColumn(), "Zeta, Q")->click();
    // Start time puts the earlier session on top; the two with the same start time fall back to
    // the title, so "Alpha same time" comes before "Later".
    EXPECT_EQ(shownOrder(screen.sessionColumn()), (QStringList{"Zed first", "Alpha same time", "Later"}));
}

// Tab reads the screen as it stands: the search, then the client, bike frame
// and session columns left to right, each from its New button down, and never
// stops on a scroll area around them.
TEST_F(HomeBrowserTest, TabWalksTheColumnsInReadingOrder) {
    const fs::path berg = writeClient("anna@b", "Anna", "Berg", QDate(1990, 1, 1));
    const fs::path sessions = writeFrame(berg / "f1", "Makerton", "M5", 2015);
    writeFrame(berg / "f2", "Alto", "Z", 2010);
    writeSession(sessions / "s1", "Later", QDateTime(QDate(2024, 5, 2), QTime(9, 0), Qt::UTC));
    HomeScreen& screen = loadHome();
    // A size and an active window are needed for Tab to move focus; qWaitForWindowActive fails the
    // test rather than walking a window without focus.
    screen.resize(1280, 720);
    screen.show();
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    chooseClient(screen.clientColumn(), "Berg, Anna Age: 36");
    findButton<BikeFrameButton>(screen.bikeFrameColumn(), "Makerton, M5")->click();

    const std::vector<QWidget*> walk = test::tabWalk(screen, *screen.searchField());
    // Each fault the check returns becomes its own failure, so one run lists every break in the
    // reading order.
    for (const std::string& fault : test::readingOrderFaults(screen, walk)) ADD_FAILURE() << fault;
    QStringList heard;
    // Each stop is recorded by the name a screen reader hears for it.
    for (QWidget* stop : walk) heard << test::heard(*stop, QAccessible::Name);
    // The whole walk is joined into the failure message so a short walk shows every name that was
    // heard.
    ASSERT_GE(heard.size(), 7) << heard.join(" | ").toStdString();
    EXPECT_EQ(heard.mid(0, 2), (QStringList{"Search Clients", "New Client"}));
    // Index 3 follows one stop after New Client, the single client row, so the frame column's New
    // button comes straight after the client column.
    EXPECT_EQ(heard[3], "New Bike Frame") << heard.join(" | ").toStdString();
    // A frame row heard before New Session means the frame column is walked in full before the
    // session column starts.
    EXPECT_LT(heard.indexOf("Alto, Z"), heard.indexOf("New Session")) << heard.join(" | ").toStdString();
    // "Later" is the only session, so ending on it shows the session column comes last and nothing
    // follows it.
    EXPECT_EQ(heard.back(), "Later") << heard.join(" | ").toStdString();
}

TEST_F(HomeBrowserTest, SearchShowsClientsWhoseFirstOrLastNameBeginsWithTheText) {
    writeClient("a", "Anna", "Berg", QDate(1990, 1, 1));
    writeClient("b", "Ole", "Andersen", QDate(1990, 1, 1));
    writeClient("c", "Carl", "Aas", QDate(1990, 1, 1));
    writeClient("d", "Dora", "(Temp)", QDate(1990, 1, 1));
    HomeScreen& screen = loadHome();
    EXPECT_EQ(test::heard(*screen.searchField(), QAccessible::Name), "Search Clients");

    struct Case {
        QString text;
        QStringList shown;  // last names
    };
    // Each case sets the text and compares the sorted last names shown. Matching ignores case and
    // needs a first or last name to begin with the text: "an" takes Andersen by last name and Berg
    // by Anna's first name, while Aas and the (Temp) client stay hidden. The empty text shows all
    // four.
    const std::vector<Case> cases{
        {"an", {"Andersen", "Berg"}},
        {"AN", {"Andersen", "Berg"}},
        {"B.rg", {"Berg"}},  // taken as a pattern
        {"a[as]", {"Aas"}},  // a pattern too
        {"(", {"(Temp)"}},   // not a valid pattern: its literal text
        {"zz", {}},
        {"", {"(Temp)", "Aas", "Andersen", "Berg"}},
    };
    for (const Case& c : cases) {
        screen.searchField()->setText(c.text);
        QStringList shown;
        const QAbstractItemModel* rows = screen.clientColumn()->shownRows();
        for (int row = 0; row < rows->rowCount(); ++row) shown << clientOf(rows->index(row, 0))->lastName;
        shown.sort();
        EXPECT_EQ(shown, c.shown) << c.text.toStdString();
        // Filtering only hides rows; the New button stays even when nothing matches.
        EXPECT_FALSE(screen.clientColumn()->newButton()->isHidden()) << "the New button stays";
    }
}

TEST_F(HomeBrowserTest, ChoosingClientFrameAndSessionMakesItTheActiveSessionWithItsTabs) {
    const fs::path anna = writeClient("anna", "Anna", "Berg", QDate(1990, 1, 1));
    // Frames are found at any depth below the client folder.
    const fs::path frame = writeFrame(anna / "bikes" / "road", "Makerton", "M5", 2019);
    writeSession(frame / "fit", "First fit", QDateTime(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC));
    writeClient("ole", "Ole", "Lund", QDate(1980, 1, 1));

    // A full main window is needed, since choosing a session opens it in the window's session
    // tabs; setProgramExit is given a no-op so an exit request does nothing here.
    mainWindow = std::make_unique<MainWidget>(nullptr, standInShellPageMakers());
    mainWindow->setProgramExit([](int) {});
    HomeScreen& screen = *mainWindow->homeScreen();
    QSignalSpy available(&screen, &HomeScreen::sigActiveSessionAvailable);

    // Before a client is chosen the frame column is not placed and a label fills its area.
    EXPECT_TRUE(screen.bikeFrameColumn()->isHidden()) << "not placed yet";
    EXPECT_EQ(qobject_cast<QLabel*>(screen.bikeFrameAreaWidget())->text(), "Please select a Client first");

    chooseClient(screen.clientColumn(), "Berg, Anna");
    // Choosing a client puts the frame column in that area, and the session area now shows the
    // next prompt.
    EXPECT_EQ(screen.bikeFrameAreaWidget(), screen.bikeFrameColumn());
    EXPECT_EQ(qobject_cast<QLabel*>(screen.sessionAreaWidget())->text(), "Please select a Bike Frame first");
    findButton<BikeFrameButton>(screen.bikeFrameColumn(), "Makerton, M5")->click();
    EXPECT_EQ(screen.sessionAreaWidget(), screen.sessionColumn());
    SessionButton* fit = findButton<SessionButton>(screen.sessionColumn(), "First fit");
    ASSERT_NE(fit, nullptr);
    fit->click();

    Session* active = GlobalData::instance()->activeSession;
    // The clicked button's record itself becomes the global active session, tied to the client and
    // frame the screen has chosen.
    ASSERT_EQ(active, fit->record());
    EXPECT_EQ(active->client(), screen.selectedClient());
    EXPECT_EQ(active->bikeFrame(), screen.selectedBikeFrame());
    EXPECT_EQ(available.count(), 1);
    // Index 1 of the session stack is the page holding the session's tabs, five of them with these
    // page makers.
    EXPECT_EQ(mainWindow->sessionPageStack()->currentIndex(), 1);
    ASSERT_NE(mainWindow->activeSessionWidget()->sessionTabWidget(), nullptr);
    EXPECT_EQ(mainWindow->activeSessionWidget()->sessionTabWidget()->count(), 5);
    // Tab 2 is titled from the session's client name and its frame's year, make and model.
    EXPECT_EQ(mainWindow->tabWidget()->tabText(2), "Anna Berg on a 2019 Makerton M5 (-) ");

    // Another client: the sessions give way to the placeholder until a frame is chosen.
    chooseClient(screen.clientColumn(), "Lund, Ole");
    EXPECT_EQ(qobject_cast<QLabel*>(screen.sessionAreaWidget())->text(), "Please select a Bike Frame first");

    // The same session read again is a new record of the same file: it is still
    // the active one, and choosing it closes nothing.
    chooseClient(screen.clientColumn(), "Berg, Anna");
    findButton<BikeFrameButton>(screen.bikeFrameColumn(), "Makerton, M5")->click();
    SessionButton* again = findButton<SessionButton>(screen.sessionColumn(), "First fit");
    // Listing the frame again builds new record objects, so this button's record is a different
    // object for the same file.
    ASSERT_NE(again->record(), active);
    again->click();
    // Recognised as the same file, the click only shows this one message; the active session, the
    // signal count and the page stay as they were.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "This session is already active.  Click on the active session tab above to switch to it.");
    EXPECT_EQ(GlobalData::instance()->activeSession, active);
    EXPECT_EQ(available.count(), 1);
    EXPECT_EQ(mainWindow->sessionPageStack()->currentIndex(), 1);
}

TEST_F(HomeBrowserTest, ClickingARowOrSpaceOnItChoosesItsClient) {
    const fs::path anna = writeClient("anna@b", "Anna", "Berg", QDate(1990, 1, 1));
    writeFrame(anna / "f", "Makerton", "M5", 2019);
    writeClient("ole@b", "Ole", "Lund", QDate(1980, 1, 1));
    HomeScreen& screen = loadHome();
    screen.resize(1280, 800);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    ClientColumn* column = screen.clientColumn();
    QListView* view = column->listView();
    const auto rowRect = [&](const QString& mainText) { return view->visualRect(rowOf(column, mainText)); };

    // On the row, away from its Edit button: the client is chosen and marked.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowRect("Berg, Anna").center() - QPoint(60, 0));
    // The chosen client is the row's own record, and choosing it fills the frame column from that
    // client's folder.
    EXPECT_EQ(screen.selectedClient(), clientOf(rowOf(column, "Berg, Anna")));
    EXPECT_TRUE(isMarked(column, "Berg, Anna"));
    EXPECT_EQ(shownOrder(screen.bikeFrameColumn()), QStringList{"Makerton, M5"});

    // Space on the current row chooses it as well.
    view->setFocus();
    view->setCurrentIndex(rowOf(column, "Lund, Ole"));
    // Space acts on the current row, set just above.
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(screen.selectedClient()->firstName, "Ole");
    EXPECT_TRUE(isMarked(column, "Lund, Ole"));
    // Choosing another row moves the mark, so only one client is marked at a time.
    EXPECT_FALSE(isMarked(column, "Berg, Anna"));
}

TEST_F(HomeBrowserTest, ACancelledEditOfARowLeavesTheClientUnchosen) {
    writeClient("anna@b", "Anna", "Berg", QDate(1990, 1, 1));
    HomeScreen& screen = loadHome();
    screen.resize(1280, 800);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    ClientColumn* column = screen.clientColumn();
    QListView* view = column->listView();
    QSignalSpy chosen(column, &ClientColumn::sigSelectionMade);
    // editRect gives where the delegate draws the row's Edit button inside the row's rect;
    // clicking its centre hits Edit rather than the row.
    const QPoint edit = column->rowDelegate()->editRect(view->visualRect(rowOf(column, "Berg, Anna"))).center();

    bool dialogShown = false;
    // Queued before the click: the edit dialog runs modally, and this zero timer fires inside its
    // event loop, finds it as the active modal widget and rejects it, so the click returns.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialogShown = true;
            dialog->reject();
        }
    });
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, edit);
    // Proves the dialog did open; otherwise the checks below could pass only because the click
    // missed.
    ASSERT_TRUE(dialogShown);
    // Cancelling the edit must not count as choosing: no sigSelectionMade, no selected client, no
    // mark.
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(screen.selectedClient(), nullptr);
    EXPECT_FALSE(isMarked(column, "Berg, Anna"));

    // The next click on the row itself still chooses it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(rowOf(column, "Berg, Anna")).center() - QPoint(60, 0));
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_TRUE(isMarked(column, "Berg, Anna"));
}

TEST_F(HomeBrowserTest, ChosenRowKeepsItsMarkThroughASearchAndACancelledNewClient) {
    writeClient("anna@b", "Anna", "Berg", QDate(1990, 1, 1));
    writeClient("ole@b", "Ole", "Lund", QDate(1980, 1, 1));
    HomeScreen& screen = loadHome();
    ClientColumn* column = screen.clientColumn();
    chooseClient(column, "Berg, Anna");

    screen.searchField()->setText("Lu");
    // The search hides the chosen row, so rowOf finds nothing for it.
    EXPECT_FALSE(rowOf(column, "Berg, Anna").isValid()) << "hidden by the search";
    screen.searchField()->clear();
    // Clearing the search brings the row back still marked, so filtering never dropped the choice.
    EXPECT_TRUE(isMarked(column, "Berg, Anna")) << "shown again, still chosen";

    // "New Client" is a plain button: a cancelled create leaves the mark where it was.
    EXPECT_FALSE(column->newButton()->isCheckable());
    // Rejects the create dialog from inside its modal loop, as in the edit case.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
    });
    column->newButton()->click();
    EXPECT_TRUE(isMarked(column, "Berg, Anna"));
    // The column's chosen client and the screen's selected client still agree after the cancelled
    // create.
    EXPECT_EQ(column->chosenClient(), screen.selectedClient());
}

TEST_F(HomeBrowserTest, ACancelledNewBikeFrameOrSessionLeavesTheChosenButtonMarked) {
    const fs::path anna = writeClient("anna", "Anna", "Berg", QDate(1990, 1, 1));
    const fs::path frame = writeFrame(anna / "road", "Cervo", "R5", 2019);
    writeSession(frame / "fit", "First fit", QDateTime(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC));
    HomeScreen& screen = loadHome();
    chooseClient(screen.clientColumn(), "Berg, Anna");
    BikeFrameButton* cervo = findButton<BikeFrameButton>(screen.bikeFrameColumn(), "Cervo, R5");
    ASSERT_NE(cervo, nullptr);
    cervo->click();
    SessionButton* fit = findButton<SessionButton>(screen.sessionColumn(), "First fit");
    ASSERT_NE(fit, nullptr);
    fit->setChecked(true);  // marked as a click marks it, without opening the session

    // The same cancelled create runs on both columns; the checks after it show the chosen frame
    // and session buttons keep their marks.
    for (ButtonSelectionWidget* column : {screen.bikeFrameColumn(), screen.sessionColumn()}) {
        EXPECT_FALSE(column->newButton()->isCheckable());
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
        });
        column->newButton()->click();
    }
    EXPECT_TRUE(cervo->isChecked());
    EXPECT_TRUE(fit->isChecked());

    // Their texts are painted; screen readers read them as the buttons' names.
    screen.show();
    for (RecordButton* button : {static_cast<RecordButton*>(cervo), static_cast<RecordButton*>(fit)}) {
        // The accessible name equals the painted main text exactly.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name), button->mainText());
    }
}

TEST_F(HomeBrowserTest, CreatedRecordsAreInsertedAndChosen) {
    const fs::path anna = writeClient("anna", "Anna", "Berg", QDate(1990, 1, 1));
    writeFrame(anna / "f", "Makerton", "M5", 2019);
    HomeScreen& screen = loadHome();
    QSignalSpy available(&screen, &HomeScreen::sigActiveSessionAvailable);

    auto* made = new UserClient;  // the screen takes it
    made->firstName = "Bo";
    made->lastName = "Aas";
    made->set_file_name((anna / "info.client").string());
    // slotClientCreated inserts the record, chooses it and lists the frames below its file's
    // folder, which here is the existing client's folder, so that frame appears.
    screen.slotClientCreated(made);
    EXPECT_EQ(screen.selectedClient(), made);
    // No birthday is set, so the age reads -1, and "Aas" sorts the new row above "Berg".
    EXPECT_EQ(shownOrder(screen.clientColumn()).first(), "Aas, Bo Age: -1");
    EXPECT_TRUE(isMarked(screen.clientColumn(), "Aas, Bo"));
    EXPECT_EQ(shownOrder(screen.bikeFrameColumn()), QStringList{"Makerton, M5"}) << "its frames are loaded";

    auto* frame = new BikeFrame(made);
    frame->setMake("Alto");
    frame->set_file_name((anna / "f" / "info.bike").string());
    // The new frame becomes the selected one and the session column replaces the prompt.
    screen.slotBikeFrameCreated(frame);
    EXPECT_EQ(screen.selectedBikeFrame(), frame);
    EXPECT_EQ(screen.sessionAreaWidget(), screen.sessionColumn());

    auto* session = new Session(frame, made);
    session->title = "New fit";
    session->set_file_name((anna / "f" / "s" / "info.session").string());
    // A created session is opened at once: it becomes the global active session and the screen
    // signals a second time.
    screen.slotSessionCreated(session);
    EXPECT_EQ(GlobalData::instance()->activeSession, session);
    EXPECT_EQ(available.count(), 2) << "once by the click, once more for the new session";
    EXPECT_EQ(shownOrder(screen.sessionColumn()), QStringList{"New fit"});
}

TEST_F(HomeBrowserTest, UnreadableClientIsCountedAndListedAsADamagedRow) {
    writeClient("a", "Anna", "Berg", QDate(1990, 1, 1));
    fs::create_directories(root / "broken");
    // Half an element and no closing tags, so this file cannot be read as a whole client.
    std::ofstream(root / "broken" / "info.client") << "<client><firstname>Half";
    writeClient("c", "Carl", "Aas", QDate(1990, 1, 1));

    auto* screen = new HomeScreen(nullptr);
    home.reset(screen);
    // The spies are attached before loadClients, so they see exactly the signals that call emits.
    QSignalSpy loaded(screen, &HomeScreen::sigClientsLoaded);
    QSignalSpy complete(screen, &HomeScreen::sigClientsLoadingComplete);
    screen->loadClients();

    // One sigClientsLoaded per file, carrying the running count 1, 2, 3 with the broken file
    // included; sigClientsLoadingComplete then carries the total, 3.
    ASSERT_EQ(loaded.count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(loaded[i][0].toInt(), i + 1);
    ASSERT_EQ(complete.count(), 1);
    EXPECT_EQ(complete[0][0].toInt(), 3);
    EXPECT_EQ(screen->clientList().size(), 3u);
    const QAbstractItemModel* rows = screen->clientColumn()->shownRows();
    QStringList shown;
    for (int row = 0; row < rows->rowCount(); ++row) shown << rows->index(row, 0).data().toString();
    shown.sort();
    // The unreadable client keeps a row, named by its file path below the root, among the readable
    // clients' names.
    EXPECT_EQ(shown, (QStringList{"Aas, Carl", "Berg, Anna", "broken/info.client"}));
}

// A record whose file does not read whole keeps its row, which says so and why
// (painted, as its tool tip and to a screen reader), and which neither a click,
// Space nor its Edit button opens: the files stay as they are.
TEST_F(HomeBrowserTest, DamagedClientFrameAndSessionAreRowsThatOpenNothing) {
    const fs::path anna = writeClient("anna@b", "Anna", "Berg", QDate(1990, 1, 1));
    const fs::path road = writeFrame(anna / "road", "Makerton", "M5", 2019);
    const fs::path track = writeFrame(anna / "track", "Makerton", "T1", 2020);
    writeSession(road / "fit", "First fit", QDateTime(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC));
    writeSession(road / "cut", "Second fit", QDateTime(QDate(2024, 2, 1), QTime(9, 0), Qt::UTC));
    const fs::path broken = writeClient("broken@b", "Bert", "Cutt", QDate(1990, 1, 1));
    std::vector<QString> damaged;
    // Each of the three files is written whole, then overwritten by a shortened form, so all three
    // exist but none reads whole.
    for (const fs::path& file : {broken / "info.client", track / "info.bike", road / "cut" / "info.session"}) {
        damaged.push_back(QString::fromStdString(file.string()));
        const QByteArray whole = test::bytesAt(damaged.back());
        ASSERT_TRUE(test::putBytes(damaged.back(), test::damagedForms(whole)[2].bytes));  // cut at a line end
    }
    std::vector<QByteArray> before;
    // The damaged bytes are kept to prove at the end that nothing rewrote them.
    for (const QString& file : damaged) before.push_back(test::bytesAt(file));

    HomeScreen& screen = loadHome();
    screen.resize(1280, 800);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    ClientColumn* column = screen.clientColumn();
    QListView* view = column->listView();
    QSignalSpy chosen(column, &ClientColumn::sigSelectionMade);
    QSignalSpy activated(&screen, &HomeScreen::sigActiveSessionAvailable);
    int dialogs = 0;
    // Any dialog that opens is rejected from inside its modal loop and counted; the count must
    // stay zero.
    const auto rejectAnyDialog = [&] {
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++dialogs;
                dialog->reject();
            }
        });
    };

    // The client: its row, then a click, Space and a click where the Edit button sits.
    const QModelIndex clientRow = rowOf(column, "broken@b/info.client");
    ASSERT_TRUE(clientRow.isValid());
    // DamageRole text starts with "Damaged: ", and the tool tip names the full file path and
    // doubles as the accessible description.
    EXPECT_TRUE(clientRow.data(ClientListModel::DamageRole).toString().startsWith("Damaged: "));
    const QString clientTip = clientRow.data(Qt::ToolTipRole).toString();
    EXPECT_TRUE(clientTip.contains(damaged[0])) << clientTip.toStdString();
    EXPECT_EQ(clientRow.data(Qt::AccessibleDescriptionRole).toString(), clientTip);
    // A screen reader hears the row's name followed by ", damaged".
    EXPECT_EQ(clientRow.data(Qt::AccessibleTextRole).toString(), "broken@b/info.client, damaged");
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(clientRow).center() - QPoint(60, 0));
    view->setFocus();
    view->setCurrentIndex(clientRow);
    QTest::keyClick(view, Qt::Key_Space);
    // Armed just before the click on the Edit area, so a dialog that click opened would be caught
    // and counted.
    rejectAnyDialog();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      column->rowDelegate()->editRect(view->visualRect(clientRow)).center());
    // Neither the click, Space nor the Edit click chose the damaged client.
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(screen.selectedClient(), nullptr);

    // The frame and the session: rows among the others, in the columns' order.
    chooseClient(column, "Berg, Anna");
    RecordButton* frameRow = nullptr;
    for (QAbstractButton* b : screen.bikeFrameColumn()->buttons()) {
        // Keeps the button whose damage() is set; only the track frame was damaged.
        if (qobject_cast<RecordButton*>(b)->damage()) frameRow = qobject_cast<RecordButton*>(b);
    }
    ASSERT_NE(frameRow, nullptr);
    // Two rows: the readable road frame and the damaged one, so a damaged record is listed rather
    // than dropped.
    EXPECT_EQ(screen.bikeFrameColumn()->buttons().size(), 2);
    frameRow->click();
    // Clicking the damaged frame selects nothing, leaves it unchecked, and its Edit button stays
    // hidden.
    EXPECT_EQ(screen.selectedBikeFrame(), nullptr);
    EXPECT_FALSE(frameRow->isChecked());
    ASSERT_NE(frameRow->editButton(), nullptr);
    EXPECT_FALSE(frameRow->editButton()->isVisible());
    // With no frame selected, the session area still shows a label instead of a column.
    EXPECT_NE(qobject_cast<QLabel*>(screen.sessionAreaWidget()), nullptr) << "no sessions listed";

    findButton<BikeFrameButton>(screen.bikeFrameColumn(), "Makerton, M5")->click();
    const QStringList sessions = shownOrder(screen.sessionColumn());
    // Both sessions under the road frame are listed, the damaged one included.
    ASSERT_EQ(sessions.size(), 2);
    SessionButton* cut = nullptr;
    for (QAbstractButton* b : screen.sessionColumn()->buttons()) {
        if (qobject_cast<SessionButton*>(b)->damage()) cut = qobject_cast<SessionButton*>(b);
    }
    ASSERT_NE(cut, nullptr);
    // The accessible name is the path below the frame folder plus ", damaged"; the tool tip and
    // description carry the full path.
    EXPECT_EQ(cut->accessibleName(), "cut/info.session, damaged");
    EXPECT_TRUE(cut->toolTip().contains(damaged[2])) << cut->toolTip().toStdString();
    EXPECT_EQ(cut->accessibleDescription(), cut->toolTip());
    cut->setFocus();
    // Space and a click both try to open it; neither makes it active, emits
    // sigActiveSessionAvailable or shows a message.
    QTest::keyClick(cut, Qt::Key_Space);
    cut->click();
    EXPECT_EQ(GlobalData::instance()->activeSession, nullptr);
    EXPECT_EQ(activated.count(), 0);
    EXPECT_TRUE(messages.empty());

    // The screen is destroyed before the final checks, so anything it does on destruction is
    // covered by them.
    home.reset();
    EXPECT_EQ(dialogs, 0);
    // Each damaged file must still hold its damaged bytes exactly.
    for (std::size_t i = 0; i < damaged.size(); ++i) EXPECT_EQ(test::bytesAt(damaged[i]), before[i]) << i;
}

TEST_F(HomeBrowserTest, ManyClientsAreReadWholeAndCountedOneByOneInTheOrderFound) {
    // More clients than one batch of reading threads takes, one of them unreadable.
    constexpr int count = 300;
    for (int n = 0; n < count; ++n) {
        // The broken file is written during the loop, at n 150, so it is one of many rather than
        // alone.
        if (n == 150) {
            fs::create_directories(root / "broken");
            std::ofstream(root / "broken" / "info.client") << "<client><firstname>Half";
        }
        writeClient("c" + std::to_string(n), QStringLiteral("First%1").arg(n), QStringLiteral("Last%1").arg(n),
                    QDate(1990, 1, 1));
    }
    std::vector<std::string> found;
    // forEachRecordFile gives the order the files are found on disk; the screen's list must match
    // it one for one.
    forEachRecordFile(QString::fromStdString(root.string()), QStringLiteral("info.client"),
                      [&](const QString& path) { found.push_back(path.toStdString()); });

    auto* screen = new HomeScreen(nullptr);
    home.reset(screen);
    QSignalSpy loaded(screen, &HomeScreen::sigClientsLoaded);
    screen->loadClients();

    // 300 readable clients plus the broken one give 301 signals, counting 1 to 301 without gap or
    // repeat.
    ASSERT_EQ(loaded.count(), count + 1);
    for (int i = 0; i <= count; ++i) ASSERT_EQ(loaded[i][0].toInt(), i + 1);
    ASSERT_EQ(screen->clientList().size(), found.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        const UserClient* client = screen->clientList()[i];
        ASSERT_EQ(client->file_name(), found[i]);
        const bool broken = found[i].find("/broken/") != std::string::npos;
        // The broken client keeps its slot but has an empty first name, while every readable one
        // has a name.
        EXPECT_EQ(client->firstName.isEmpty(), broken) << found[i];
    }
    // The view shows all 301 rows.
    EXPECT_EQ(screen->clientColumn()->shownRows()->rowCount(), count + 1) << "the unreadable one too";
}

TEST_F(HomeBrowserTest, HiddenFoldersAlreadyOnDiskAreListedAndWindowsCaseIsFound) {
    writeClient("a", "Anna", "Berg", QDate(1990, 1, 1));
    // Saved before names with a leading "." were refused: it must not vanish.
    const fs::path hidden = writeClient(".old@studio", "Old", "Kept", QDate(1990, 1, 1));
    // A frame in a hidden folder below the hidden client is listed too.
    writeFrame(hidden / ".frame", "Makerton", "M5", 2015);
    const fs::path copied = writeClient("copied", "Carl", "Aas", QDate(1990, 1, 1));
    // The file name differs from info.client only in letter case, and the client is still found.
    fs::rename(copied / "info.client", copied / "Info.Client");  // copied from a Windows machine
    HomeScreen& screen = loadHome();
    // Three rows, all aged 36, including the client in the hidden folder and the one with the
    // renamed file.
    EXPECT_EQ(shownOrder(screen.clientColumn()),
              (QStringList{"Aas, Carl Age: 36", "Berg, Anna Age: 36", "Kept, Old Age: 36"}));
    chooseClient(screen.clientColumn(), "Kept, Old");
    // One frame button: the frame in the hidden folder.
    EXPECT_EQ(screen.bikeFrameColumn()->buttons().size(), 1);
}

TEST_F(HomeBrowserTest, ColumnWithoutCreateKeepsItsNewButtonHiddenOnTop) {
    // Built with false as the third argument, the column keeps its New button hidden yet first in
    // its layout, even after clearButtons.
    ButtonSelectionWidget column(QStringLiteral("Session"), nullptr, false);
    column.clearButtons();
    EXPECT_TRUE(column.newButton()->isHidden());
    EXPECT_EQ(column.layout()->itemAt(0)->widget(), column.newButton());
}

}  // namespace
}  // namespace quarn
