// The probe capture machinery with a scripted probe: one item accepted, redone
// or skipped through the probe menu, too few points, a failed sampling run,
// Stop during a run, the moved-bike warning and the menu itself.

#include "digitizing/pages/probe_menu_dialog.h"
#include "platform/gui/message_box.h"
#include "resources/resources.h"
#include "tests/core/app/clock_fixture.h"
#include "tests/digitizing/pages/kro_capture_page.h"
#include "tests/digitizing/pages/scripted_probe.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <vector>

namespace quarn::test {
namespace {

using XYZ::vector3;
using Answer = ScriptedProbe::MenuAnswer;

// Every test collects this one item; its name appears in the status texts and log lines checked
// below.
const QString item = QStringLiteral("the saddle contour");

std::vector<vector3> pointsAlongX(int count, double startX) {
    std::vector<vector3> points;
    for (int i = 0; i < count; ++i) points.push_back({startX + 0.01 * i, 0.2, 1.5});
    return points;
}

// A scripted run that neither fails nor is stopped while waiting.
ScriptedProbe::Run run(std::vector<vector3> points) {
    return {std::move(points), false, false};
}

// Runs each test on a pinned clock against a shown KroCapturePage and a ScriptedProbe, with every
// message box answered Ok.
class ProbeCapture : public PinnedClockTest {
protected:
    void SetUp() override {
        PinnedClockTest::SetUp();
        initResources();
        // Each message box is recorded as its title, a bar and its text, and answered Ok.
        platform::setMessageBoxAnswerer([this](const QString& title, const QString& text, auto) {
            boxes.push_back(title + QStringLiteral("|") + text);
            return static_cast<int>(QMessageBox::Ok);
        });
        page.show();
        // What the page shows while each run waits and at each menu reading.
        probe.onRun = [this] {
            statusAtRuns.push_back(page.drawing->statusText());
            // While the sampler waits, Action must be disabled and Stop enabled; a test that
            // replaces onRun drops these checks.
            EXPECT_FALSE(page.actionButton->isEnabled());
            EXPECT_TRUE(page.stopButton->isEnabled());
        };
    }
    void TearDown() override {
        platform::setMessageBoxAnswerer({});
        PinnedClockTest::TearDown();
    }

    // Collects one trace item of at least minPoints points, 10 mm apart.
    bool collect(std::vector<vector3>& points, int minPoints = 2) {
        // pausedMs is how far the pinned clock moved during collectPoints, e.g. the 1000 ms most
        // tests expect.
        const std::int64_t before = nowMs;
        const bool accepted = page.collectPoints(item, points, minPoints, 10, true, false);
        pausedMs = nowMs - before;
        return accepted;
    }

    ScriptedProbe probe;
    // probe is declared first so it is constructed before the page that takes it.
    KroCapturePage page{probe};
    std::vector<QString> boxes;
    std::vector<QString> statusAtRuns;
    std::int64_t pausedMs = 0;
};

// Menu positions in the answers are 0 skip, 1 redo and 2 accept; a run below minPoints (2 here)
// gets the two-choice retry menu instead of the full one.
TEST_F(ProbeCapture, AnItemEndsAcceptedRedoneOrSkippedAsTheMenuIsAnswered) {
    const QString pleaseKro = QStringLiteral("Please Kro the saddle contour");
    const QString reKro = QStringLiteral("Re-Kro the saddle contour");
    const QString collected = QStringLiteral("Points collected");
    const QString tooFew = QStringLiteral("Not enough points collected, try again");
    struct Case {
        const char* what;
        std::vector<std::vector<vector3>> runs;
        std::vector<Answer> answers;
        bool accepted;
        QString finalStatus;
        std::vector<QString> statusAtRuns;
        std::vector<int> menuCounts;  // 3 the full menu, 2 the retry menu
        int pausedMs;
    };
    // In the redo cases the second run's status shows the item announced as Re-Kro; pausedMs stays
    // 1000 however many runs an item took.
    const std::vector<Case> cases = {
        {"accept", {pointsAlongX(3, 0.0)}, {{2, true}}, true, "the saddle contour accepted!", {pleaseKro}, {3}, 1000},
        {"skip",
         {pointsAlongX(3, 0.0)},
         {{0, true}},
         false,
         "Skipped Kroning of the saddle contour",
         {pleaseKro},
         {3},
         1000},
        {"redo, then accept",
         {pointsAlongX(3, 0.0), pointsAlongX(2, 0.5)},
         {{1, true}, {2, true}},
         true,
         "the saddle contour accepted!",
         {pleaseKro, reKro},
         {3, 3},
         1000},
        {"too few, skip",
         {pointsAlongX(1, 0.0)},
         {{0, true}},
         false,
         "Skipped Kroning of the saddle contour",
         {pleaseKro},
         {2},
         1000},
        {"too few, redo, then accept",
         {{}, pointsAlongX(2, 0.5)},
         {{1, true}, {2, true}},
         true,
         "the saddle contour accepted!",
         {pleaseKro, reKro},
         {2, 3},
         1000},
    };
    // One page and probe serve all cases, so each case reloads the script, clears the records and
    // dirty flags, and ends with standbyProbe before the next activation.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        probe.runs.clear();
        for (const auto& points : c.runs) probe.runs.push_back(run(points));
        probe.menuAnswers.assign(c.answers.begin(), c.answers.end());
        probe.menuCounts.clear();
        statusAtRuns.clear();
        page.dirtyBit = false;
        page.dirtyMarks = 0;
        ASSERT_TRUE(page.activateProbe(0.3, 0.01));

        std::vector<vector3> points = pointsAlongX(7, 9.0);  // stale points from before
        const bool accepted = collect(points);

        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(page.drawing->statusText(), c.finalStatus);
        EXPECT_EQ(statusAtRuns, c.statusAtRuns);
        EXPECT_EQ(probe.menuCounts, c.menuCounts);
        EXPECT_EQ(pausedMs, c.pausedMs);
        // Accepted points are exactly the last run's, replacing the stale ones; the first run of a
        // redo is dropped from both points and the drawing.
        if (c.accepted) {
            EXPECT_EQ(points, c.runs.back());
            EXPECT_EQ(page.drawing->samples(), c.runs.back()) << "the live view shows only the last run";
        } else {
            // A skip empties points, even of the stale values passed in.
            EXPECT_TRUE(points.empty());
            EXPECT_TRUE(page.drawing->samples().empty());
        }
        EXPECT_TRUE(page.drawing->isLive());
        // The page marks itself dirty once per accepted item, not once per run.
        EXPECT_EQ(page.dirtyMarks, c.accepted ? 1 : 0);
        EXPECT_EQ(page.dirtyBit, c.accepted);
        EXPECT_TRUE(page.actionButton->isEnabled());
        EXPECT_FALSE(page.stopButton->isEnabled());
        // The script must be used up exactly: a leftover run or menu answer means the page asked
        // the probe fewer times than the case expects.
        EXPECT_TRUE(probe.runs.empty());
        EXPECT_TRUE(probe.menuAnswers.empty());
        page.standbyProbe();
    }
}

// The first run has 4 of the 5 points needed, so the retry menu (2 entries) reads "Not enough
// points"; after redo the 5-point run gets the full menu with "Points collected".
TEST_F(ProbeCapture, TheMenuSaysWhetherEnoughPointsWereCollected) {
    probe.runs = {run(pointsAlongX(4, 0.0)), run(pointsAlongX(5, 0.0))};
    probe.menuAnswers = {{1, true}, {2, true}};
    std::vector<QString> seen;
    probe.onMenuReading = [&] { seen.push_back(page.drawing->statusText()); };
    ASSERT_TRUE(page.activateProbe(0.3, 0.01));
    std::vector<vector3> points;
    EXPECT_TRUE(collect(points, 5));
    EXPECT_EQ(seen, (std::vector<QString>{"Not enough points collected, try again", "Points collected"}));
    EXPECT_EQ(probe.menuCounts, (std::vector<int>{2, 3}));
    EXPECT_EQ(points.size(), 5u);
}

// The probe stores and draws the 3 points, then the failure clears points and returns -2; the
// drawing keeps them while the item's points are emptied, no menu opens, and the log names the
// item and the -2 code.
TEST_F(ProbeCapture, AFailedRunDiscardsTheItemButLeavesTheDrawing) {
    ScriptedProbe::Run failing = run(pointsAlongX(3, 0.0));
    failing.fails = true;
    probe.runs = {failing};
    LogCapture log;
    ASSERT_TRUE(page.activateProbe(0.3, 0.01));
    std::vector<vector3> points = pointsAlongX(2, 5.0);

    EXPECT_FALSE(collect(points));
    EXPECT_EQ(page.drawing->statusText(), "Error with Kro, discarding data for this bike part");
    EXPECT_TRUE(points.empty());
    EXPECT_EQ(page.drawing->samples(), pointsAlongX(3, 0.0));
    EXPECT_TRUE(probe.menuCounts.empty());
    EXPECT_EQ(pausedMs, 1000);
    EXPECT_TRUE(page.actionButton->isEnabled());
    EXPECT_FALSE(page.stopButton->isEnabled());
    EXPECT_TRUE(log.hasLineWith({"the saddle contour", "-2"}));
}

// The first run presses Stop while waiting and returns 0 points; too few points gives the retry
// menu, answered redo. Stop has put the probe on standby, so the redone run returns -2 without
// taking the second scripted run.
TEST_F(ProbeCapture, StopDuringARunStopsTheProbeSoThatRedoFails) {
    ScriptedProbe::Run stopped;
    stopped.stopWhileWaiting = true;
    probe.runs = {stopped, run(pointsAlongX(3, 0.0))};
    probe.menuAnswers = {{1, true}};
    // pressStop clicks the page's own Stop button from inside the sampler's wait.
    probe.pressStop = [this] { page.stopButton->click(); };
    QSignalSpy inactive(&page, &ActivityCapturePage::signalCaptureInactive);
    ASSERT_TRUE(page.activateProbe(0.3, 0.01));
    ASSERT_FALSE(page.abortRequested);

    std::vector<vector3> points;
    EXPECT_FALSE(collect(points));
    EXPECT_TRUE(page.abortRequested);
    EXPECT_EQ(probe.standbys, 1);
    EXPECT_EQ(probe.menuCounts, (std::vector<int>{2}));
    EXPECT_EQ(probe.runCalls.size(), 2u);
    EXPECT_EQ(probe.runs.size(), 1u) << "the redone run never sampled";
    EXPECT_EQ(page.drawing->statusText(), "Error with Kro, discarding data for this bike part");
    EXPECT_TRUE(points.empty());
    EXPECT_EQ(inactive.count(), 0) << "the caller's standby still follows";
}

// In both cases the lost tracker ends the item, sets trackerLost and abortRequested and closes the
// menu, and the next activation clears trackerLost.
TEST_F(ProbeCapture, ALostTrackerEndsTheItemAsAFailedCaptureNamingTheTracker) {
    const QString lost = QStringLiteral("The connection to the Norvale tracker was lost");
    struct Case {
        const char* what;
        bool whileSampling;  // else while the menu waits
    };
    for (const Case& c : {Case{"while the menu waits", false}, Case{"while the sampler waits", true}}) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        probe.runs = {run(pointsAlongX(3, 0.0))};
        probe.menuAnswers.clear();
        // Only the menu case needs answers: unreleased Accept positions keep the menu reading
        // until the second reading loses the tracker, which then answers -2 without taking the
        // second answer.
        if (!c.whileSampling) probe.menuAnswers = {{2}, {2}};
        // Replaces the fixture's onRun, so its button checks do not run here.
        probe.onRun = [&] {
            if (c.whileSampling) probe.loseTracker(QStringLiteral("Norvale"));
        };
        int readings = 0;
        probe.onMenuReading = [&] {
            if (++readings == 2) probe.loseTracker(QStringLiteral("Norvale"));
        };
        page.abortRequested = false;
        ASSERT_TRUE(page.activateProbe(0.3, 0.01));
        std::vector<vector3> points;

        EXPECT_FALSE(collect(points));
        EXPECT_TRUE(points.empty());
        EXPECT_EQ(page.drawing->statusText(), lost);
        EXPECT_TRUE(page.trackerLost);
        EXPECT_TRUE(page.abortRequested) << "a run of several items ends";
        // Losing the tracker while sampling means the menu never opens.
        EXPECT_EQ(readings, c.whileSampling ? 0 : 2);
        EXPECT_EQ(page.findChild<ProbeMenuDialog*>(), nullptr);
        EXPECT_EQ(pausedMs, 1000);
        EXPECT_TRUE(page.actionButton->isEnabled());
        EXPECT_FALSE(page.stopButton->isEnabled());
        EXPECT_TRUE(log.hasLineWith({"the saddle contour", "Norvale", "lost"}));
        page.standbyProbe();
        EXPECT_EQ(page.drawing->statusText(), lost) << "the status still says why after standby";

        // The next activation starts afresh.
        probe.onRun = nullptr;
        probe.onMenuReading = nullptr;
        ASSERT_TRUE(page.activateProbe(0.3, 0.01));
        EXPECT_FALSE(page.trackerLost);
        page.standbyProbe();
        // A plain standby shows the standby text, so the lost message only outlives the standby
        // that follows the loss.
        EXPECT_EQ(page.drawing->statusText(), "Putting the Kro on standby...");
    }
}

// Not-ready answers keep the menu asking the probe; at the second reading either Stop path ends it
// as a skip, puts the probe on standby once and sets abortRequested, while the capture stays
// running until standbyProbe.
TEST_F(ProbeCapture, StopEndsAMenuThatWaitsForTheProbe) {
    struct Case {
        const char* what;
        std::function<void()> stop;
    };
    const std::vector<Case> cases = {
        {"the page's Stop button", [this] { page.stopButton->click(); }},
        {"a stop request from the main window", [this] { page.stopCapture(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        probe.standbys = 0;
        probe.runs = {run(pointsAlongX(3, 0.0))};
        probe.menuAnswers = {{-2}, {-2}, {-2}};
        int readings = 0;
        probe.onMenuReading = [&] {
            if (++readings != 2) return;
            EXPECT_TRUE(page.captureRunning());
            c.stop();
        };
        page.abortRequested = false;
        ASSERT_TRUE(page.activateProbe(0.3, 0.01));
        std::vector<vector3> points;

        EXPECT_FALSE(collect(points));
        EXPECT_EQ(readings, 2);
        EXPECT_TRUE(page.abortRequested);
        EXPECT_EQ(probe.standbys, 1);
        EXPECT_TRUE(points.empty());
        EXPECT_EQ(page.drawing->statusText(), "Skipped Kroning of the saddle contour");
        EXPECT_TRUE(page.actionButton->isEnabled());
        EXPECT_TRUE(page.captureRunning()) << "until the caller's standby";
        page.standbyProbe();
        EXPECT_FALSE(page.captureRunning());
    }
}

// Spacing arrives in metres: 10 mm as 0.01, 5 mm as 0.005, 0 as 0.0. trace selects samplePoints
// over samplePointsForALocation, and only the first case, a trace with rotate, asks for
// reordering.
TEST_F(ProbeCapture, SpacingAndModeReachTheSampler) {
    struct Case {
        bool trace;
        bool rotate;
        int spacingMm;
        double distance;
        bool reorder;
    };
    for (const Case& c :
         {Case{true, true, 10, 0.01, true}, Case{true, false, 0, 0.0, false}, Case{false, true, 5, 0.005, false}}) {
        SCOPED_TRACE(c.spacingMm);
        probe.runCalls.clear();
        probe.runs = {run({{0.1, 0.2, 1.5}})};
        probe.menuAnswers = {{2, true}};
        ASSERT_TRUE(page.activateProbe(0.3, 0.01));
        std::vector<vector3> points;
        EXPECT_TRUE(page.collectPoints(item, points, 1, c.spacingMm, c.trace, c.rotate));
        ASSERT_EQ(probe.runCalls.size(), 1u);
        EXPECT_EQ(probe.runCalls[0].trace, c.trace);
        EXPECT_DOUBLE_EQ(probe.runCalls[0].distance, c.distance);
        // The location sampler always records reorder as false, so the third case checks only the
        // mode and the distance.
        EXPECT_EQ(probe.runCalls[0].reorder, c.reorder);
        page.standbyProbe();
    }
}

TEST_F(ProbeCapture, ActivationAndStandbyFrameTheCaptureAndWarnOncePerValuesShown) {
    QSignalSpy active(&page, &ActivityCapturePage::signalCaptureActive);
    QSignalSpy inactive(&page, &ActivityCapturePage::signalCaptureInactive);
    // With values shown since the last capture, activation warns that the camera or bike may have
    // moved.
    page.valuesShownSinceCapture = true;

    ASSERT_TRUE(page.activateProbe(0.3, 0.005));
    // The box has no title, so the record starts with the bar.
    EXPECT_EQ(boxes,
              (std::vector<QString>{
                  "|Warning: If the tracking camera, or the bike have moved, you will get inaccurate results."}));
    EXPECT_EQ(active.count(), 1);
    EXPECT_TRUE(page.drawing->isLive());
    EXPECT_DOUBLE_EQ(page.drawing->viewExtent, 0.3);
    EXPECT_DOUBLE_EQ(page.drawing->gridStep, 0.005);

    page.standbyProbe();
    EXPECT_EQ(inactive.count(), 1);
    // Standby computes results once and takes the drawing out of live mode.
    EXPECT_EQ(page.resultsComputed, 1);
    EXPECT_FALSE(page.drawing->isLive());
    EXPECT_FALSE(probe.active);
    EXPECT_EQ(page.drawing->statusText(), "Putting the Kro on standby...");

    // Without setting valuesShownSinceCapture again, a second activation adds no warning.
    ASSERT_TRUE(page.activateProbe(0.3, 0.005));
    page.standbyProbe();
    EXPECT_EQ(boxes.size(), 1u) << "the warning shows once per values shown";

    // A failed connect still warns and emits signalCaptureActive, returns false, sets
    // abortRequested and leaves no override cursor behind.
    probe.connectAnswer = false;
    page.valuesShownSinceCapture = true;
    EXPECT_FALSE(page.activateProbe(0.3, 0.005));
    EXPECT_TRUE(page.abortRequested);
    EXPECT_EQ(active.count(), 2);
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The menu on its own, answered by the scripted probe and the mouse.
class ProbeMenu : public ProbeCapture {
protected:
    // The text of the menu button that has the focus at each reading.
    std::vector<QString> focusAtReadings;
    // Empty when the focused widget is not a QPushButton.
    QString focusedText(ProbeMenuDialog& menu) {
        auto* button = qobject_cast<QPushButton*>(menu.focusWidget());
        return button ? button->text() : QString();
    }
};

// Positions 0, 1 and 2 move the focus to Skip, Redo and Accept; -1 leaves it where it was; the
// released position 1 chooses Redo. All five readings offer 3 entries.
TEST_F(ProbeMenu, TheFocusFollowsTheTiltAndAReleaseChooses) {
    ProbeMenuDialog menu(probe, false);
    probe.menuAnswers = {{0}, {1}, {2}, {-1}, {1, true}};
    probe.onMenuReading = [&] { focusAtReadings.push_back(focusedText(menu)); };
    EXPECT_EQ(menu.exec(), probeMenuRedo);
    // The first reading comes before any tilt was seen.
    focusAtReadings.erase(focusAtReadings.begin());
    EXPECT_EQ(focusAtReadings, (std::vector<QString>{"Skip", "Redo", "Accept", "Accept"}));
    EXPECT_EQ(probe.menuCounts, (std::vector<int>{3, 3, 3, 3, 3}));
    EXPECT_EQ(nowMs, 0) << "a ready probe is asked again without waiting";
}

// Both the full and the retry menu are drawn at 360 x 110, and each visible button's preferred
// width must fit its actual width.
TEST_F(ProbeMenu, EveryButtonTextFitsANarrowMenu) {
    for (const bool retryOnly : {false, true}) {
        ProbeMenuDialog menu(probe, retryOnly);
        // A drawing of a 1280 x 720 screen.
        menu.setFixedSize(360, 110);
        menu.show();
        for (QPushButton* button : {menu.acceptButton, menu.redoButton, menu.skipButton}) {
            // The retry menu hides Accept, which is passed over here.
            if (button->isHidden()) continue;
            EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString() << retryOnly;
        }
    }
}

// Three not-ready answers move the pinned clock 60 ms in all before the fourth, a released Skip,
// ends the retry menu; the released flag on the third -2 is ignored.
TEST_F(ProbeMenu, AProbeThatIsNotReadyIsAskedAgainAfterAShortWait) {
    ProbeMenuDialog menu(probe, true);
    probe.menuAnswers = {{-2}, {-2}, {-2, true}, {0, true}};
    EXPECT_EQ(menu.exec(), probeMenuSkip);
    EXPECT_EQ(probe.menuCounts, (std::vector<int>{2, 2, 2, 2}));
    EXPECT_EQ(nowMs, 60);
}

// On the second reading the test clicks the button with the given text; the retry menu keeps
// Accept hidden and ends on the third reading's released Redo, and only the case whose readings
// give no position logs a probe detection error.
TEST_F(ProbeMenu, AMouseClickOverridesTheTilt) {
    struct Case {
        const char* what;
        bool retryOnly;
        std::vector<Answer> answers;
        const char* clicked;
        int choice;
        bool probeErrorLogged;
    };
    const std::vector<Case> cases = {
        {"accept while the probe points at skip", false, {{0}, {0}, {0}}, "Accept", probeMenuAccept, false},
        {"skip without any probe reading", false, {{-1}, {-2}, {-1}}, "Skip", probeMenuSkip, true},
        {"accept cannot be clicked in the retry menu", true, {{0}, {0}, {1, true}}, "Accept", probeMenuRedo, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        ProbeMenuDialog menu(probe, c.retryOnly);
        probe.menuAnswers.assign(c.answers.begin(), c.answers.end());
        int readings = 0;
        probe.onMenuReading = [&] {
            if (++readings != 2) return;
            for (QPushButton* button : {menu.acceptButton, menu.redoButton, menu.skipButton})
                if (button->text() == c.clicked) button->click();
        };
        EXPECT_EQ(menu.exec(), c.choice);
        EXPECT_EQ(log.contains("error in probe detection"), c.probeErrorLogged);
        EXPECT_EQ(menu.acceptButton->isHidden(), c.retryOnly);
        EXPECT_FALSE(menu.isVisible());
    }
}

// Escape and closing the window both choose Skip and stop the readings at the second.
TEST_F(ProbeMenu, EscapeAndClosingTheWindowSkip) {
    struct Case {
        const char* what;
        std::function<void(ProbeMenuDialog&)> leave;
    };
    const std::vector<Case> cases = {
        {"escape", [](ProbeMenuDialog& menu) { QTest::keyClick(&menu, Qt::Key_Escape); }},
        {"close", [](ProbeMenuDialog& menu) { menu.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProbeMenuDialog menu(probe, false);
        probe.menuAnswers = {{2}, {2}, {2}};
        int readings = 0;
        probe.onMenuReading = [&] {
            if (++readings == 2) c.leave(menu);
        };
        EXPECT_EQ(menu.exec(), probeMenuSkip);
        EXPECT_EQ(readings, 2) << "the menu stopped asking the probe";
        EXPECT_FALSE(menu.isVisible());
    }
}

// execProbeMenu creates a modal ProbeMenuDialog child for one question, as wide as the drawing and
// 100 px high, centred within a pixel on the drawing, with its last row just above the drawing's
// last row.
TEST_F(ProbeMenu, ThePageShowsTheMenuOverTheBottomOfTheDrawing) {
    QRect shown;
    probe.menuAnswers = {{1, true}};
    probe.onMenuReading = [&] {
        auto* menu = page.findChild<ProbeMenuDialog*>();
        ASSERT_NE(menu, nullptr);
        shown = QRect(menu->pos(), menu->size());
        EXPECT_TRUE(menu->isModal());
    };
    EXPECT_EQ(page.execProbeMenu(), probeMenuRedo);
    const QPoint bottomCentre =
        page.drawing->mapToGlobal(QPoint(page.drawing->width() / 2, page.drawing->height() - 1));
    EXPECT_EQ(shown.size(), QSize(page.drawing->width(), 100));
    EXPECT_EQ(shown.bottom(), bottomCentre.y() - 1);
    EXPECT_LE(std::abs(shown.center().x() - bottomCentre.x()), 1);
    EXPECT_EQ(page.findChild<ProbeMenuDialog*>(), nullptr) << "the menu lives for one question";
}

}  // namespace
}  // namespace quarn::test
