// The main window: the session caption, the tab locks, the unsaved-data
// question, the shutdown and the start after the login.

#include "core/app/display_profile.h"
#include "core/app/global_data.h"
#include "core/records/bike_frame.h"
#include "core/records/session.h"
#include "core/records/user_client.h"
#include "core/records/user_operator.h"
#include "platform/clock.h"
#include "platform/gui/message_box.h"
#include "shell/active_session_widget.h"
#include "shell/activity_page_makers.h"
#include "shell/home_screen.h"
#include "shell/main_tab_bar.h"
#include "shell/main_tab_widget.h"
#include "shell/main_widget.h"
#include "shell/session_tab_widget.h"
#include "tests/support/focus_drawing.h"
#include "tests/support/focus_takers.h"
#include "tests/support/isolated_environment.h"
#include "tests/support/program_style_sheet.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quarn {
namespace {

// Each tab other than the one kept open carries this tooltip while a capture holds the window, the
// caption tab included. The capture test compares whole rows of tips against it.
const QString lockedTip = QStringLiteral("Please stop the active operation before changing tabs");

// The fixture also serves as the clock seam, so code that sleeps only advances `nowMs` and never
// waits. Every message box goes to a lambda that records the question's text and returns whatever
// `answer` holds at that moment, so a test picks its reply before the code asks.
class MainWindowTest : public test::IsolatedTest, public platform::ClockSeam {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        // The seam is installed before the window is built, so anything the window times or stamps
        // while it is being made already reads this fixture's clock.
        platform::setClockSeam(this);
        DisplayProfile::instance()->setScreenSize(1280, 800);
        // The reply is read from `answer` on each call, not captured once. A test can therefore
        // change it between two closes, as the unsaved-pages test does with Cancel and then Yes.
        platform::setMessageBoxAnswerer([this](const QString&, const QString& text, QMessageBox::StandardButtons) {
            questions.push_back(text);
            return static_cast<int>(answer);
        });
        // The client, frame and session fields below make up the caption the session tests expect:
        // "First Last on a Year Make Model (class) ", with a trailing space.
        client.firstName = QStringLiteral("Anna");
        client.lastName = QStringLiteral("Berg");
        frame.setYear(2019);
        frame.setMake(QStringLiteral("Makerton"));
        frame.setModel(QStringLiteral("M5"));
        // Both files sit in the isolated scratch folder. The shutdown test later rereads the
        // operator file from there and checks its permission bits.
        session.set_file_name((scratch() / "info.session").string());
        fitter.firstName = QStringLiteral("Pia");
        fitter.lastName = QStringLiteral("Lund");
        fitter.set_file_name((scratch() / "1.operator").string());
        // The folder must exist before a shutdown writes the operator file into it. The
        // failed-write test instead points at a subfolder that is never made.
        std::filesystem::create_directories(scratch());

        buildWindow();
    }

    // A new window whose pages come from `makers`.
    void buildWindow() {
        // The old window is destroyed before the new one is made, so its pages and signal
        // connections are gone before the new window calls the makers.
        window.reset();
        window = std::make_unique<MainWidget>(nullptr, makers);
        // The exit hook only records the code, so the shutdown path can run to its end without
        // ending the test process.
        window->setProgramExit([this](int code) { exitCodes.push_back(code); });
    }

    // The window goes first; then the process-wide pointers to this fixture's session and operator
    // are cleared, since those objects die with the fixture. The answerer and the clock seam
    // capture `this` and are removed for the same reason.
    void TearDown() override {
        window.reset();
        GlobalData::instance()->activeSession = nullptr;
        GlobalData::instance()->currentOperator = nullptr;
        platform::setMessageBoxAnswerer({});
        platform::setClockSeam(nullptr);
        IsolatedTest::TearDown();
    }

    // Monotonic time is only the counter, so a sleep of 250 ms moves it from 0 to 250 at once.
    std::int64_t monotonicMs() override { return nowMs; }
    void sleepMs(int ms) override { nowMs += ms; }
    // The wall clock is fixed at noon UTC, so anything the code writes with a timestamp is the
    // same on every run.
    QDateTime currentDateTime() override { return QDateTime(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC); }

    // A window whose session pages with the given titles are dirty; the others clean.
    void useDirtyPages(const QStringList& dirtyTitles) {
        // Each of the four activity makers is wrapped so that its page gets `dirtyBit` set exactly
        // when its `activityTitle` is listed. An empty list gives a window whose pages are all
        // clean.
        const ActivityPageMakers standIns = standInPageMakers();
        auto dirtyIfListed = [dirtyTitles](auto maker) {
            return [dirtyTitles, maker] {
                auto* page = maker();
                page->dirtyBit = dirtyTitles.contains(page->activityTitle);
                return page;
            };
        };
        makers.activities.assessmentCurrent = dirtyIfListed(standIns.assessmentCurrent);
        makers.activities.assessmentLegacy = dirtyIfListed(standIns.assessmentLegacy);
        makers.activities.kro = dirtyIfListed(standIns.kro);
        makers.activities.pose = dirtyIfListed(standIns.pose);
        // The makers are handed to the window when it is constructed, so a rebuild is needed for
        // the wrapped ones to take effect.
        buildWindow();
    }

    // The global session is set before the signal is emitted, because the window reads it when the
    // signal arrives. Passing null checks the signal when there is nothing to show.
    void activate(Session* active) {
        GlobalData::instance()->activeSession = active;
        emit window->homeScreen()->sigActiveSessionAvailable();
    }

    QTabWidget* tabs() const { return window->tabWidget(); }

    std::vector<QString> tooltips() const {
        std::vector<QString> tips;
        for (int i = 0; i < tabs()->count(); ++i) tips.push_back(tabs()->tabToolTip(i));
        return tips;
    }
    std::vector<bool> enabled() const {
        std::vector<bool> states;
        for (int i = 0; i < tabs()->count(); ++i) states.push_back(tabs()->isTabEnabled(i));
        return states;
    }

    // Finds the shutdown progress window by object name among the top-level widgets; it is null
    // before any shutdown has started.
    static QWidget* progressWindow() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("progressWindow")) return w;
        }
        return nullptr;
    }
    // The progress window's label and bar at this moment.
    static std::pair<QString, int> progressNow() {
        QWidget* progress = progressWindow();
        // A sentinel label and -1 make a step reported before the window opens fail its comparison
        // visibly instead of dereferencing null.
        if (!progress) return {QStringLiteral("<no progress window>"), -1};
        return {progress->findChild<QLabel*>()->text(), progress->findChild<QProgressBar*>()->value()};
    }

    UserClient client;
    // Declaration order matters here: the frame takes the client's address and the session takes
    // both, so the client must be constructed first.
    BikeFrame frame{&client};
    Session session{&frame, &client};
    UserOperator fitter;
    ShellPageMakers makers = standInShellPageMakers();
    std::unique_ptr<MainWidget> window;
    std::vector<QString> questions;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    std::vector<int> exitCodes;
    std::int64_t nowMs = 0;
};

TEST_F(MainWindowTest, ActiveSessionShowsItsPageAndCaption) {
    struct Case {
        QString className;  // "" leaves the class unset
        QString caption;
    };
    const std::vector<Case> cases{
        {QString(), QStringLiteral("Anna Berg on a 2019 Makerton M5 (-) ")},
        {BikeFrame::className(0), QStringLiteral("Anna Berg on a 2019 Makerton M5 (") + BikeFrame::className(0) + ") "},
    };
    for (const Case& c : cases) {
        // The frame class stays set for the rest of the loop, so the case with no class must come
        // first.
        if (!c.className.isEmpty()) frame.setFrameClass(BikeFrame::classIndex(c.className));
        activate(&session);
        EXPECT_EQ(tabs()->tabText(MainTabBar::captionTab), c.caption);
        // Activation switches both the session page stack and the main tab to index 1. The caption
        // tab stays disabled because it only shows text.
        EXPECT_EQ(window->sessionPageStack()->currentIndex(), 1);
        EXPECT_EQ(tabs()->currentIndex(), 1);
        EXPECT_FALSE(tabs()->isTabEnabled(MainTabBar::captionTab));
    }
}

TEST_F(MainWindowTest, SessionSignalWithoutActiveSessionChangesNothing) {
    // A null session leaves both stacks at index 0 and the caption empty.
    activate(nullptr);
    EXPECT_EQ(window->sessionPageStack()->currentIndex(), 0);
    EXPECT_EQ(tabs()->currentIndex(), 0);
    EXPECT_TRUE(tabs()->tabText(MainTabBar::captionTab).isEmpty());
}

TEST_F(MainWindowTest, CaptureLocksEveryTabButTheCapturingTabAndItsEndUnlocksThem) {
    // There are seven tabs. Index 2 is the caption tab: it has no tooltip and is disabled even
    // when nothing is locked.
    const std::vector<QString> ownTips{"Home Screen",  "Active Session", "",       "Gondrel",
                                       "Free Measure", "Diagnostics",    "Profile"};
    EXPECT_EQ(tooltips(), ownTips);
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, false, true, true, true, true}));

    struct Case {
        const char* what;
        std::function<void()> begin;
        std::function<void()> end;
        int keptTab;
    };
    // Tab 4 must hold a capture page, because the free-measure case emits that page's own capture
    // signals.
    auto* freeMeasure = qobject_cast<ActivityCapturePage*>(tabs()->widget(4));
    ASSERT_NE(freeMeasure, nullptr);
    const std::vector<Case> cases = {
        {"session capture", [&] { emit window->activeSessionWidget()->signalDisableNonSessionTabs(); },
         [&] { emit window->activeSessionWidget()->signalEnableNonSessionTabs(); }, 1},
        {"free-measure capture", [&] { emit freeMeasure->signalCaptureActive(); },
         [&] { emit freeMeasure->signalCaptureInactive(); }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The expected rows while locked: only the kept tab is enabled and keeps its own tip.
        // Every other tab, caption included, is disabled and shows the locked tip.
        std::vector<bool> onlyKept(7, false);
        onlyKept[c.keptTab] = true;
        std::vector<QString> lockedTips(7, lockedTip);
        lockedTips[c.keptTab] = ownTips[c.keptTab];

        c.begin();
        EXPECT_EQ(enabled(), onlyKept);
        EXPECT_EQ(tooltips(), lockedTips);

        // Unlocking restores the earlier states rather than enabling every tab. The caption tab
        // goes back to disabled with an empty tip.
        c.end();
        EXPECT_EQ(tooltips(), ownTips);
        EXPECT_EQ(enabled(), (std::vector<bool>{true, true, false, true, true, true, true}));
    }
}

TEST_F(MainWindowTest, ScreenReadersReadThePictureTabsNames) {
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(tabs()->tabBar());
    ASSERT_NE(bar, nullptr);
    std::vector<QString> names;
    // The accessible name of the caption tab differs from its empty tooltip, so a screen reader
    // still hears something.
    for (int i = 0; i < tabs()->count(); ++i) names.push_back(bar->child(i)->text(QAccessible::Name));
    // Before a session the caption tab says there is none.
    EXPECT_EQ(names, (std::vector<QString>{"Home Screen", "Active Session", "No session selected", "Gondrel",
                                           "Free Measure", "Diagnostics", "Profile"}));
}

TEST_F(MainWindowTest, TheFreeMeasureTabHoldsThePageItsMakerMadeForTheWindow) {
    QWidget* parentGiven = nullptr;
    ActivityCapturePage* made = nullptr;
    makers.freeMeasure = [&, standIn = makers.freeMeasure](QWidget* parent) {
        parentGiven = parent;
        made = standIn(parent);
        return made;
    };
    buildWindow();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(parentGiven, window.get());
    EXPECT_EQ(tabs()->widget(4), made);
    EXPECT_EQ(tabs()->tabToolTip(4), "Free Measure");
}

TEST_F(MainWindowTest, CaptionTabFillsTheWidthTheOtherTabsLeaveNeverBelowZero) {
    struct Case {
        int width;
        int captionWidth;
    };
    // The caption width is the bar width less 2, less six other tabs at 85 each, clamped at zero.
    // At 1600 that is 1600 − 2 − 510 = 1088; at 600 it is 88; at 400 it would be −112, so 0.
    for (const Case& c : std::vector<Case>{{1600, 1600 - 2 - 6 * 85}, {600, 600 - 2 - 6 * 85}, {400, 0}}) {
        tabs()->resize(c.width, 100);
        EXPECT_EQ(window->tabWidget()->mainTabBar()->tabSizeHint(MainTabBar::captionTab).width(), c.captionWidth)
            << c.width;
        EXPECT_EQ(window->tabWidget()->mainTabBar()->tabSizeHint(0).width(), 85);
    }
}

TEST_F(MainWindowTest, MarkerLineShowsTheCurrentTabAndTheEnabledTabUnderThePointer) {
    window->resize(1400, 800);
    window->show();
    QApplication::processEvents();
    MainTabBar* bar = window->tabWidget()->mainTabBar();
    // The colour on the marker line's row, in the middle of tab `index`.
    auto markerAt = [bar](int index) {
        const QRect tab = bar->tabRect(index);
        // The sample is taken on the tab's centre column, four rows above its height measured from
        // the bar's top. For a tab at top 0 and 40 tall that is row 35.
        return QColor(bar->grab().toImage().pixel(tab.center().x(), tab.bottom() - tab.top() - 4));
    };
    auto pointAt = [bar](int index) {
        // A synthetic move with no buttons, sent straight to the bar, updates its hover tracking
        // without a real pointer.
        QMouseEvent move(QEvent::MouseMove, bar->tabRect(index).center(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
    };
    const QColor accent(0x00, 0xA0, 0xDF);
    const QColor grey(0x77, 0x73, 0x70);

    // The current tab carries the accent; tab 3 is unmarked until the pointer rests on it.
    EXPECT_EQ(markerAt(0), accent);
    EXPECT_NE(markerAt(3), grey);
    pointAt(3);
    EXPECT_EQ(bar->hoverIndex(), 3);
    EXPECT_EQ(markerAt(3), grey);
    pointAt(MainTabBar::captionTab);
    // Moving the pointer onto the caption tab also takes the hover mark off tab 3.
    EXPECT_NE(markerAt(MainTabBar::captionTab), grey) << "the caption tab is never marked";
    EXPECT_NE(markerAt(3), grey);

    // Once the tabs are locked, hovering a disabled tab must leave its marker unpainted.
    emit window->activeSessionWidget()->signalDisableNonSessionTabs();
    pointAt(4);
    EXPECT_NE(markerAt(4), grey) << "a locked tab under the pointer is not marked";
}

// Tab stops at both painted tab bars: each shows it holds the focus by a
// frame round its current tab, under the program's style sheet, a frame's
// worth of pixels at 3:1 or more against the bar without the focus.
TEST_F(MainWindowTest, EachTabBarShowsTheFocusAtThreeToOne) {
    const test::ProgramStyleSheet style;
    window->resize(1280, 720);
    window->show();
    window->activateWindow();
    // The focus only lands in an active window, so the test waits for activation before it
    // measures anything.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Activating a session creates the session tab bar that the second case focuses.
    activate(&session);
    QTabBar* mainBar = window->tabWidget()->mainTabBar();
    QTabBar* sessionBar = window->activeSessionWidget()->sessionTabWidget()->tabBar();
    const struct {
        const char* bar;
        QTabBar* focused;
        QTabBar* elsewhere;
    } cases[] = {{"the main tab bar", mainBar, sessionBar}, {"the session tab bar", sessionBar, mainBar}};
    for (const auto& c : cases) {
        const test::FocusChange change = test::focusChange(*c.focused, *c.elsewhere, 0);
        const QRect tab = c.focused->tabRect(c.focused->currentIndex());
        // The bar needs at least the tab's width plus its height in strong pixels, which is half
        // the frame's perimeter. A tab 85 by 40 needs 125.
        EXPECT_GE(change.strong, tab.width() + tab.height())
            << c.bar << ": " << change.changed << " pixels change, " << change.strong << " at 3:1, the strongest at "
            << change.strongest;
    }
}

// The fitter picks a session on the home page, which the session's page then
// hides: the focus goes to the session's tab bar, which shows it and which a
// screen reader hears, not to a pane that shows nothing.
TEST_F(MainWindowTest, ANewSessionOpensWithTheFocusOnItsTabBar) {
    window->resize(1280, 720);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The second turn opens a session while one is already active, without closing it first.
    for (int opened = 0; opened < 2; ++opened) {
        SCOPED_TRACE(opened == 0 ? "the first session" : "a session after another");
        tabs()->setCurrentIndex(0);
        auto* search = window->homeScreen()->findChild<QLineEdit*>();
        ASSERT_NE(search, nullptr);
        // The focus starts in the home search field, as if the fitter had tabbed into it.
        search->setFocus(Qt::TabFocusReason);
        test::FocusTakers took;
        activate(&session);
        QTabBar* sessionBar = window->activeSessionWidget()->sessionTabWidget()->tabBar();
        EXPECT_EQ(QApplication::focusWidget(), sessionBar)
            << "the focus is on " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                                                  : "nothing");
        // `took` lists the widgets that took the focus during activation; the last of them must be
        // the session bar.
        ASSERT_FALSE(took.takers().empty());
        EXPECT_EQ(took.takers().back(), sessionBar) << took.told().toStdString();
        EXPECT_EQ(sessionBar->accessibleTabName(sessionBar->currentIndex()), QStringLiteral("Assessment"));
    }
}

TEST_F(MainWindowTest, UnsavedPagesAreListedAndCancelKeepsTheSession) {
    useDirtyPages({QStringLiteral("Assessment Activity"), QStringLiteral("3D Pose Activity")});
    activate(&session);
    // Only the listed pages are reported, in this order. The global getter must return the same
    // list.
    ASSERT_EQ(window->unsavedActivities(),
              (QStringList{QStringLiteral("Assessment Activity"), QStringLiteral("3D Pose Activity")}));
    // Pages below the shell ask the window through the process-wide state.
    EXPECT_EQ(GlobalData::instance()->unsavedActivities(), window->unsavedActivities());

    // Cancel refuses the close: one question is asked, and the session, its page and its unsaved
    // list all stay.
    answer = QMessageBox::Cancel;
    EXPECT_FALSE(window->closeActiveSession());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0],
              "The active session contains unsaved data in the following activities:\n"
              "\n- Assessment Activity\n- 3D Pose Activity"
              "\n\nAre you sure you want to discard these changes?");
    EXPECT_EQ(GlobalData::instance()->activeSession, &session);
    EXPECT_EQ(window->sessionPageStack()->currentIndex(), 1);
    EXPECT_EQ(window->unsavedActivities().size(), 2);

    // A Yes on a second close drops the session and returns the stack to 0. The unsaved list
    // empties, but the caption tab keeps its stale text.
    answer = QMessageBox::Yes;
    EXPECT_TRUE(window->closeActiveSession());
    EXPECT_EQ(GlobalData::instance()->activeSession, nullptr);
    EXPECT_EQ(window->sessionPageStack()->currentIndex(), 0);
    EXPECT_TRUE(window->unsavedActivities().isEmpty());
    EXPECT_EQ(tabs()->tabText(MainTabBar::captionTab), QStringLiteral("Anna Berg on a 2019 Makerton M5 (-) "))
        << "the caption keeps its last text";
}

TEST_F(MainWindowTest, CleanSessionClosesWithoutAQuestion) {
    useDirtyPages({});
    activate(&session);
    // With no dirty page the close goes through without any question.
    EXPECT_TRUE(window->closeActiveSession());
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(GlobalData::instance()->activeSession, nullptr);
}

TEST_F(MainWindowTest, ShutdownWritesTheOperatorAndReportsEachStepInOrder) {
    GlobalData::instance()->currentOperator = &fitter;
    std::vector<std::pair<QString, int>> seen;
    std::vector<QString> steps;
    ShutdownDevices devices;
    // Each device hook records its name and samples the progress window when it is called. This
    // shows both the order of the steps and what the window showed just before each one.
    devices.trackerToStandby = [&] {
        steps.push_back("standby");
        seen.push_back(progressNow());
    };
    devices.releaseOpenCameras = [&] {
        steps.push_back("cameras");
        seen.push_back(progressNow());
    };
    devices.closeTracker = [&] {
        steps.push_back("close");
        seen.push_back(progressNow());
    };
    window->setShutdownDevices(devices);
    // The exit hook also samples the progress, which adds the fourth entry at 100.
    window->setProgramExit([&](int code) {
        exitCodes.push_back(code);
        seen.push_back(progressNow());
    });

    EXPECT_TRUE(window->close());

    EXPECT_EQ(steps, (std::vector<QString>{"standby", "cameras", "close"}));
    // The bar moves by thirds rounded down over the three device steps: 0, 33, 66, then 100 before
    // the exit.
    EXPECT_EQ(seen, (std::vector<std::pair<QString, int>>{{"Putting Kro in standby  ...", 0},
                                                          {"Turning off webcam", 33},
                                                          {"Closing USB connection to camera ...", 66},
                                                          {"Finishing Close", 100}}));
    EXPECT_EQ(exitCodes, std::vector<int>{0});
    ASSERT_NE(progressWindow(), nullptr);
    EXPECT_EQ(progressWindow()->windowTitle(), "Please wait for Quarn to properly shutdown");
    EXPECT_EQ(progressWindow()->size(), QSize(500, 100));

    // A fresh operator reads back the file that the shutdown wrote.
    UserOperator reread;
    reread.set_file_name(fitter.file_name());
    ASSERT_TRUE(reread.read_file().is_okay());
    EXPECT_EQ(reread.lastName, "Lund");
    // The file holds the password hash: its owner alone may read it.
    struct stat info {};
    ASSERT_EQ(::stat(fitter.file_name().c_str(), &info), 0);
    // The mask keeps the setuid, setgid and sticky bits as well, so the mode must be exactly 0600.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(MainWindowTest, CancelledCloseKeepsTheWindowAndNeverShutsDown) {
    useDirtyPages({QStringLiteral("Kro Activity")});
    activate(&session);
    answer = QMessageBox::Cancel;
    bool standby = false;
    // Only the first hook is set. It flags whether the shutdown's device steps ever begin.
    window->setShutdownDevices({[&] { standby = true; }, {}, {}});

    // The refused close must not start the shutdown: no device step, no exit code and no progress
    // window.
    EXPECT_FALSE(window->close());
    EXPECT_FALSE(standby);
    EXPECT_TRUE(exitCodes.empty());
    EXPECT_EQ(progressWindow(), nullptr);
    EXPECT_EQ(GlobalData::instance()->activeSession, &session);
}

// A capture page whose capture processes events until it is stopped; what it
// captured is unsaved once it has returned.
class LoopingCapturePage : public ActivityCapturePage {
public:
    // The title matches the pose page's title, so the unsaved-data question lists it as "3D Pose
    // Activity".
    LoopingCapturePage() { activityTitle = QStringLiteral("3D Pose Activity"); }
    bool captureRunning() const override { return looping; }
    // A stop only sets a request that the loop reads on its next turn. `stops` counts the calls so
    // the test can check there is exactly one.
    void stopCapture() override {
        ++stops;
        stopRequested = true;
    }
    // `inside` runs once in the loop.
    void capture(const std::function<void()>& inside) {
        // The loop processes events until a stop is requested, as a capture that keeps the window
        // live would.
        looping = true;
        stopRequested = false;
        emit signalCaptureActive();
        bool ran = false;
        while (!stopRequested) {
            QCoreApplication::processEvents();
            // `inside` runs after the first pass of events, so the window is called from within
            // the running loop.
            if (!ran) inside();
            ran = true;
        }
        looping = false;
        // The page turns dirty only after the loop returns. A question asked during the loop would
        // therefore miss this page.
        dirtyBit = true;
        emit signalCaptureInactive();
    }
    bool looping = false;
    bool stopRequested = false;
    int stops = 0;
};

TEST_F(MainWindowTest, CloseDuringACaptureStopsItAndAsksOnceItHasReturned) {
    struct Case {
        const char* what;
        QMessageBox::StandardButton answer;
        bool closes;
    };
    for (const Case& c : {Case{"discard", QMessageBox::Yes, true}, Case{"keep", QMessageBox::No, false}}) {
        SCOPED_TRACE(c.what);
        LoopingCapturePage* page = nullptr;
        // The maker stores the new page's address, so the test can drive its capture after the
        // window has been built.
        makers.activities.pose = [&page] { return page = new LoopingCapturePage; };
        buildWindow();
        activate(&session);
        ASSERT_NE(page, nullptr);
        questions.clear();
        exitCodes.clear();
        answer = c.answer;
        bool askedWhileLooping = false;
        // This answerer replaces the fixture's and also records whether the page was still looping
        // when it was asked.
        platform::setMessageBoxAnswerer([&](const QString&, const QString& text, QMessageBox::StandardButtons) {
            questions.push_back(text);
            askedWhileLooping = askedWhileLooping || page->looping;
            return static_cast<int>(answer);
        });

        // A close called inside the capture must be refused at once and must stop the capture
        // exactly once.
        page->capture([&] { EXPECT_FALSE(window->close()) << "closed under the running capture"; });
        EXPECT_EQ(page->stops, 1);
        EXPECT_TRUE(exitCodes.empty());
        // The question comes later from the event queue, so events are pumped for at most ten
        // turns until it appears.
        for (int turn = 0; turn < 10 && questions.empty(); ++turn) QCoreApplication::processEvents();

        ASSERT_EQ(questions.size(), 1u);
        EXPECT_TRUE(questions[0].contains(QStringLiteral("- 3D Pose Activity"))) << questions[0].toStdString();
        EXPECT_FALSE(askedWhileLooping);
        // With No the program does not exit and the session stays active; with Yes it exits with 0
        // and the session is dropped.
        EXPECT_EQ(exitCodes, c.closes ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_EQ(GlobalData::instance()->activeSession, c.closes ? nullptr : &session);
    }
}

TEST_F(MainWindowTest, FailedOperatorWriteDoesNotStopTheClose) {
    // The folder is never created, so writing the operator fails. The close must still finish with
    // exit code 0.
    fitter.set_file_name((scratch() / "missing folder" / "1.operator").string());
    GlobalData::instance()->currentOperator = &fitter;
    EXPECT_TRUE(window->close());
    EXPECT_EQ(exitCodes, std::vector<int>{0});
}

TEST_F(MainWindowTest, StartShowsTheWindowMaximisedWithTheOperatorsName) {
    struct Case {
        int screenWidth;
        int minimumWidth;
    };
    // Minimum width by screen width: 1280 gives 1200, while 1440 and 1920 both give 1300. The
    // minimum height is 700 in each case.
    for (const Case& c : std::vector<Case>{{1280, 1200}, {1440, 1300}, {1920, 1300}}) {
        DisplayProfile::instance()->setScreenSize(c.screenWidth, 1080);
        GlobalData::instance()->currentOperator = &fitter;
        // Calling by name needs `slotStart` to be invokable. In the same thread the call is
        // direct, so the start has finished when it returns.
        ASSERT_TRUE(QMetaObject::invokeMethod(window.get(), "slotStart"));
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(window->windowTitle(), "Pia Lund");
        EXPECT_EQ(window->minimumWidth(), c.minimumWidth) << c.screenWidth;
        EXPECT_EQ(window->minimumHeight(), 700);
        // None of these screens is too small, so no refusal may appear among the questions.
        for (const QString& question : questions) EXPECT_FALSE(question.startsWith("Resolution is too low"));
        EXPECT_TRUE(exitCodes.empty());
    }
}

TEST_F(MainWindowTest, LowResolutionIsRefusedAndTheProgramEndsWithZero) {
    // 1024 by 768 is below the required 1280 by 720, so the start refuses and shuts down.
    DisplayProfile::instance()->setScreenSize(1024, 768);
    GlobalData::instance()->currentOperator = &fitter;
    ASSERT_TRUE(QMetaObject::invokeMethod(window.get(), "slotStart"));

    // The profile page may have had its own notices while reloading; the refusal comes last.
    ASSERT_FALSE(questions.empty());
    // The text is compared exactly, including the runs of spaces between its sentences.
    EXPECT_EQ(questions.back(), "Resolution is too low, ( 1280x720 required )." + QString(38, ' ') +
                                    "Please change the resolution.  You may need to" + QString(37, ' ') +
                                    "connect to an external monitor and choose" + QString(37, ' ') +
                                    "\"extend\" rather than \"duplicate\" in order to get" + QString(36, ' ') +
                                    "a high enough resolution.");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(exitCodes, std::vector<int>{0});
    // The operator file exists only because the shutdown ran and wrote it before the exit.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(fitter.file_name()))) << "the shutdown ran";
}

TEST_F(MainWindowTest, StartWithoutOperatorLeavesTheWindowAlone) {
    // With no operator set the start does nothing: the window stays hidden and untitled, and the
    // program does not exit.
    ASSERT_TRUE(QMetaObject::invokeMethod(window.get(), "slotStart"));
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->windowTitle().isEmpty());
    EXPECT_TRUE(exitCodes.empty());
}

}  // namespace
}  // namespace quarn
