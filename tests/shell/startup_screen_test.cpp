// The start-up screen through the start-up: its texts as operators, clients and
// the tracker answer come in, the login it hosts, and the ways it ends the program.

#include "platform/clock.h"
#include "quarn_version.h"
#include "shell/login_screen.h"
#include "tests/shell/login_fixture.h"
#include "tests/tracker/norvale_test_sim.h"
#include "tests/tracker/sim/simulated_tracker.h"
#include "tests/tracker/sim/t7300_sim.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace quarn::test {
namespace {

// Fixture with one operator, Admin, written before each test; the login tests use "boss" as the
// password that works for it.
class StartupScreenTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        writeOperator("0.operator", "Admin", "boss");
    }

    // A missing label would be dereferenced as null, so the names must match the screen's labels.
    static QString text(LoginScreen& screen, const char* label) {
        return screen.findChild<QLabel*>(QString::fromLatin1(label))->text();
    }

    // Runs the start-up up to the login: clients counted, then the tracker's answer.
    static void loadClients(LoginScreen& screen, int count) {
        // Reports each count in turn and then completion, the order the screen sees during
        // start-up.
        for (int n = 1; n <= count; ++n) screen.slotClientsLoaded(n);
        screen.slotClientsLoadingComplete(count);
    }

    static void logIn(LoginScreen& screen, const QString& password) {
        LoginDialog* dialog = screen.loginDialog();
        field(dialog, "passwordField")->setText(password);
        button(dialog, QStringLiteral("Login"))->click();
    }
};

TEST_F(StartupScreenTest, TextsFollowTheStartUpUpToTheTrackerAnswer) {
    LoginScreen screen;
    EXPECT_EQ(text(screen, "versionLabel"), QStringLiteral("Version: " QUARN_PROJECT_VERSION));
    EXPECT_EQ(text(screen, "statusLine"), "Please wait to login");
    EXPECT_EQ(text(screen, "progressLine"), "Loading Client Profiles ...");
    EXPECT_FALSE(screen.loginDialog()->isVisibleTo(&screen));

    // Only the first and last texts are kept; the line shows the running count as "Loading N
    // clients".
    QStringList seen;
    for (int n = 1; n <= 250; ++n) {
        screen.slotClientsLoaded(n);
        if (n == 1 || n == 250) seen << text(screen, "progressLine");
    }
    EXPECT_EQ(seen, QStringList({"Loading 1 clients", "Loading 250 clients"}));
    EXPECT_EQ(text(screen, "statusLine"), "Please wait to login");

    // The stand-in tracker front answers at once: not connected.
    QSignalSpy opening(&screen, &LoginScreen::sigOpenTrackerConnection);
    // Completion asks for the tracker connection once; with the answer already in, the screen
    // tells the operator to log in and shows the dialog.
    screen.slotClientsLoadingComplete(250);
    EXPECT_EQ(opening.count(), 1);
    EXPECT_EQ(text(screen, "statusLine"), "Login when you're ready.");
    EXPECT_EQ(text(screen, "progressLine"), "Check Diagnostics to fix 3D tracker connection");
    EXPECT_TRUE(screen.loginDialog()->isVisibleTo(&screen));
}

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        // Returning false lets the paint reach the label, so counting does not change what is
        // drawn.
        return false;
    }
};

// The text is set on every count, but paints are held back: over 400 ms of counting at most 400 /
// 50 + 2 = 10 paints may arrive.
TEST_F(StartupScreenTest, CountingThousandsOfClientsRepaintsAtMostEveryFiftyMs) {
    LoginScreen screen;
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    auto* progress = screen.findChild<QLabel*>(QStringLiteral("progressLine"));
    PaintCounter counter;
    progress->installEventFilter(&counter);
    bool handled = false;
    // Queued before counting starts; it has run by the first check only if counting handles
    // pending events.
    QTimer::singleShot(0, &screen, [&] { handled = true; });

    QElapsedTimer counting;
    counting.start();
    for (int n = 1; n <= 3000; ++n) {
        screen.slotClientsLoaded(n);
        ASSERT_EQ(progress->text(), QStringLiteral("Loading %1 clients").arg(n));
        ASSERT_TRUE(handled) << "events are handled while counting";
    }
    const qint64 elapsed = counting.elapsed();
    EXPECT_GE(counter.paints, 1);
    EXPECT_LE(counter.paints, elapsed / 50 + 2) << elapsed << " ms";
}

TEST_F(StartupScreenTest, WaitsForTheTrackerAfterTheClients) {
    LoginScreen screen;
    // With the tracker request disconnected no answer arrives, so the screen stays waiting after
    // the clients.
    QObject::disconnect(&screen, &LoginScreen::sigOpenTrackerConnection, GlobalData::instance(), nullptr);
    screen.slotClientsLoadingComplete(3);
    EXPECT_EQ(text(screen, "progressLine"), "Connecting to 3D tracker ...");
    EXPECT_EQ(text(screen, "statusLine"), "Please wait to login");
    EXPECT_FALSE(screen.loginDialog()->isVisibleTo(&screen));
}

// A simulated Norvale on radio channel 5.
std::unique_ptr<SimProtocol> norvaleOnChannel5() {
    return norvaleWithTestModel(5);
}

TEST_F(StartupScreenTest, TrackerTextNamesTheKindFoundAndTheNorvalesOwnChannel) {
    const struct {
        const char* what;
        std::function<std::unique_ptr<SimProtocol>()> device;  // none: no serial port at all
        const char* expected;
    } cases[] = {
        {"no tracker", nullptr, "Check Diagnostics to fix 3D tracker connection"},
        {"a Norvale", norvaleOnChannel5, "Connected to Norvale 3D tracker\n Channel: 5"},
        {"a 7300", [] { return std::make_unique<T7300Sim>(); }, "Connected to Duolith 3D tracker"},
    };
    for (const auto& c : cases) {
        // No device leaves the port list empty, so the start-up finds no serial port at all.
        std::unique_ptr<SimulatedTracker> sim;
        std::vector<std::string> ports;
        if (c.device) {
            sim = std::make_unique<SimulatedTracker>(c.device());
            // The simulated device must be up before its path is offered as a serial port.
            ASSERT_TRUE(sim->isReady()) << c.what;
            ports.push_back(sim->devicePath());
        }
        ScopedSerialPorts serial(ports);
        LoginScreen screen;
        loadClients(screen, 1);
        EXPECT_EQ(text(screen, "progressLine"), c.expected) << c.what;
        EXPECT_EQ(text(screen, "statusLine"), "Login when you're ready.") << c.what;
        GlobalData::instance()->tracker.close();  // before its device goes away
    }
}

TEST_F(StartupScreenTest, LoginTakesInputOnlyOnceTheMainWindowListens) {
    LoginScreen screen;
    screen.show();
    loadClients(screen, 0);
    ASSERT_TRUE(screen.loginDialog()->isVisible());
    // The dialog is shown but disabled while nothing is connected to sigStartMainWidget.
    EXPECT_FALSE(screen.loginDialog()->isEnabled());

    QSignalSpy started(&screen, &LoginScreen::sigStartMainWidget);
    // Connecting the spy to sigStartMainWidget is what enables the dialog and puts focus in the
    // password field.
    EXPECT_TRUE(screen.loginDialog()->isEnabled());
    EXPECT_EQ(screen.focusWidget(), field(screen.loginDialog(), "passwordField"));

    // This password differs from "boss" only in case and is refused: one critical Login Failed
    // message, the screen stays and the main widget is not started.
    logIn(screen, "Boss");
    EXPECT_EQ(messageTexts(), QStringList({"Login Failed"}));
    EXPECT_EQ(messages.at(0).icon, QMessageBox::Critical);
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(started.count(), 0);

    // The right password starts the main widget once, hides the screen and makes Admin the current
    // operator.
    logIn(screen, "boss");
    EXPECT_EQ(started.count(), 1);
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(GlobalData::instance()->currentOperator, screen.loginDialog()->findOperator("Admin"));
    EXPECT_FALSE(endedWith) << "closing after a login leaves the program running";
}

TEST_F(StartupScreenTest, LeavingTheScreenBeforeTheLoginEndsTheProgram) {
    const struct {
        const char* what;
        std::function<void(LoginScreen&)> act;
    } cases[] = {
        {"Escape while clients load", [](LoginScreen& s) { QTest::keyClick(&s, Qt::Key_Escape); }},
        {"closed while clients load", [](LoginScreen& s) { s.close(); }},
        {"Escape in the login dialog",
         [](LoginScreen& s) {
             loadClients(s, 2);
             QTest::keyClick(s.loginDialog(), Qt::Key_Escape);
         }},
    };
    for (const auto& c : cases) {
        // Reset per case so each case's exit code is read on its own; 0 is expected.
        endedWith.reset();
        LoginScreen screen;
        screen.show();
        c.act(screen);
        EXPECT_EQ(endedWith, 0) << c.what;
    }
}

// An operator written without a password makes the screen ask for one in a modal dialog while it
// is built; ModalScript rejects it, which ends the program with 0 before the screen is shown and
// leaves the progress line at the operator stage.
TEST_F(StartupScreenTest, CancellingTheFirstPasswordEndsTheProgramBeforeTheScreenIsShown) {
    writeOperator("0.operator", "Admin");
    ModalScript script;
    script.then([](QDialog* dialog) { dialog->reject(); });

    LoginScreen screen;
    EXPECT_EQ(endedWith, 0);
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(text(screen, "progressLine"), "Loading Operator Profiles...");
}

// A clock where no time passes and each requested sleep is only recorded.
class StartupPauseTest : public StartupScreenTest, public platform::ClockSeam {
protected:
    std::int64_t monotonicMs() override { return 0; }
    void sleepMs(int ms) override { slept.push_back(ms); }
    QDateTime currentDateTime() override { return {}; }
    std::vector<int> slept;
};

TEST_F(StartupPauseTest, ShowingTheScreenPausesOneSecond) {
    LoginScreen screen;
    // The seam is set only around showForStartUp, so sleeps made while the screen was built are
    // not recorded.
    platform::setClockSeam(this);
    screen.showForStartUp();
    platform::setClockSeam(nullptr);
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(slept, std::vector<int>({1000}));
}

}  // namespace
}  // namespace quarn::test
