// The hidden live-pose window driving the program's capture controller over a
// scripted tracker that replays synthetic rides.

#include "motion/pages/activity_hidden_pose.h"

#include "motion/activity_pose_controller.h"
#include "motion/pages/cyclist_hidden_pose_drawing.h"
#include "motion/pages/knee_tracing_widget.h"
#include "platform/gui/message_box.h"
#include "tests/motion/frame_replay.h"
#include "tests/motion/synthetic_ride.h"
#include "tests/support/isolated_environment.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QGraphicsView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace quarn::test {
namespace {

// Reads before the capture loop when every frame shows the side: 30 warm-up,
// 2 settling, 1 detection and 2 settling reads.
constexpr int readsBeforeLoop = 35;

// Each test gets a fresh window built on one controller, which reads from the fixture's replay and
// capture flag. Message boxes are answered Ok at once and their texts collected in messages, so a
// test can check what the user would have been told.
class ActivityHiddenPoseTest : public IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        platform::setMessageBoxAnswerer([this](const QString&, const QString& text, QMessageBox::StandardButtons) {
            messages.append(text);
            return int(QMessageBox::Ok);
        });
        window = new ActivityHiddenPose(controller);
    }
    void TearDown() override {
        // The window may already be gone; the QPointer then gives null and the delete does
        // nothing. Flushing deferred deletes finishes any window a test closed, and only then is
        // the answerer cleared.
        delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::setMessageBoxAnswerer({});
        IsolatedTest::TearDown();
    }

    // The next capture replays `frames` frames of the ride after the reads
    // that find its side; then the stream ends.
    void script(const RideConstruction& construction, int frames = -1) {
        // The side-finding reads all repeat frame 0, readsBeforeLoop times; after them, frames 0
        // to count - 1 follow at one per read. A negative count replays the whole ride.
        const auto ride = syntheticRide(construction);
        // Assigning keeps the very object the controller was built with, so the new script reaches
        // the controller.
        replay = FrameReplay{};
        replay.add(KZ::status_okay, ride->frameAt(0), readsBeforeLoop);
        const int count = frames < 0 ? ride->frameCount() : frames;
        for (int k = 0; k < count; ++k) replay.add(KZ::status_okay, ride->frameAt(k));
    }
    // The ride lasts 3.5 s unless a test says otherwise; the tests mostly vary only the cadence.
    static RideConstruction ride(double rpm, double seconds = 3.5) {
        RideConstruction c;
        c.cadenceRpm = rpm;
        c.seconds = seconds;
        return c;
    }

    // Controls are found by object name, so these helpers depend on the names the window gives its
    // widgets.
    QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(QLatin1String(name)); }
    QString value(const char* name) const { return window->findChild<QLabel*>(QLatin1String(name))->text(); }
    bool hasTransform() const { return window->findChild<QCheckBox*>(QStringLiteral("transformBox"))->isChecked(); }
    CyclistHiddenPoseDrawing* drawing() const { return window->findChild<CyclistHiddenPoseDrawing*>(); }
    void start() const { button("startButton")->click(); }
    void stop() const { button("stopButton")->click(); }

    FrameReplay replay;
    CaptureFlag captureFlag;
    // Declared after replay and captureFlag, so both already exist when the controller is built
    // from them.
    ActivityPoseController controller{replay, captureFlag};
    QStringList messages;
    QPointer<ActivityHiddenPose> window;
};

// The measured-value labels; each of them shows N/A until a frame has been analysed.
const char* const valueNames[] = {
    "kneeToFootValue",        "kneeToSpindleValue",        "footAngleValue",        "crankAngleValue",
    "kneeForwardOfFootValue", "kneeForwardOfSpindleValue", "footAngleAtThreeValue", "cadenceValue"};

// start() returns only once the scripted stream has ended, so the checks after it see the finished
// capture. The per-frame hook records whether, while frames were arriving, the tabs had been
// locked once and not yet unlocked.
TEST_F(ActivityHiddenPoseTest, MeasuresEachFrameAndLocksTheTabsWhileCapturing) {
    const RideConstruction construction = ride(90.0);
    script(construction);
    QSignalSpy locked(window.data(), &ActivityCapturePage::signalCaptureActive);
    QSignalSpy unlocked(window.data(), &ActivityCapturePage::signalCaptureInactive);
    bool lockedDuringCapture = false;
    const QMetaObject::Connection checking = onEachCaptureFrame(
        controller, [&](int) { lockedDuringCapture = locked.count() == 1 && unlocked.isEmpty(); });
    start();
    QObject::disconnect(checking);

    EXPECT_TRUE(lockedDuringCapture);
    EXPECT_EQ(locked.count(), 1);
    EXPECT_EQ(unlocked.count(), 1);
    EXPECT_FALSE(captureFlag.isRaised());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(hasTransform());
    EXPECT_EQ(value("cadenceValue"), QStringLiteral("90"));
    for (const char* name : valueNames) {
        SCOPED_TRACE(name);
        EXPECT_NE(value(name), QStringLiteral("N/A"));
        EXPECT_NE(value(name), QStringLiteral("-"));
    }
    // The last frame handled is the one before the last read: the slot runs
    // before the controller appends a frame.
    const auto frames = syntheticRide(construction);
    const MotionFrame& shown = frames->frameAt(frames->frameCount() - 2);
    EXPECT_EQ(drawing()->markers().samples[marker::knee].position, shown.position(marker::knee));
    // Until Stop the buttons stay as they were.
    EXPECT_FALSE(button("startButton")->isEnabled());
    EXPECT_TRUE(button("stopButton")->isEnabled());

    // The live spindle must lie one crank length from the crank circle's centre, within 0.003.
    // After Stop, both points and the cadence text stay as the capture left them.
    const QPointF spindle = drawing()->liveSpindlePoint();
    const XYZ::vector3 centre = drawing()->liveCrankCircle().center();
    EXPECT_NEAR(std::hypot(spindle.x() - centre.x, spindle.y() - centre.y), construction.crankLength, 0.003);
    stop();
    EXPECT_TRUE(button("startButton")->isEnabled());
    EXPECT_FALSE(button("stopButton")->isEnabled());
    EXPECT_EQ(drawing()->liveSpindlePoint(), spindle);
    EXPECT_EQ(drawing()->liveCrankCircle().center(), centre);
    EXPECT_EQ(value("cadenceValue"), QStringLiteral("90"));
}

// Posting a layout request and flushing it applies any relayout the new texts cause before the
// geometries are compared. Widening two value labels to a long coordinate text must move no label
// at all.
TEST_F(ActivityHiddenPoseTest, TheLabelsStayPutAsTheValuesChange) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));
    const auto places = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        std::vector<QRect> at;
        for (QLabel* label : window->findChildren<QLabel*>()) at.push_back(label->geometry());
        return at;
    };
    const std::vector<QRect> before = places();
    for (const char* name : {"kneeToFootValue", "kneeToSpindleValue"}) {
        window->findChild<QLabel*>(QLatin1String(name))->setText(QStringLiteral("( -1234,-1234,-1234)"));
    }
    EXPECT_EQ(places(), before);
}

TEST_F(ActivityHiddenPoseTest, BelowFiftyFramesAFrameOnlyLogs) {
    struct Case {
        int frames;
        bool analysed;  // the fifty-first frame read is the first analysed
    };
    // In both cases exactly fifty log lines read 141, so the fifty-first frame is analysed rather
    // than logged. Analysis ticks the transform box and replaces every N/A value.
    for (const Case c : {Case{50, false}, Case{51, true}}) {
        SCOPED_TRACE(c.frames);
        // The same window serves both cases, so each case scripts the replay again and ends with
        // Stop.
        script(ride(90.0), c.frames);
        LogCapture log;
        start();
        EXPECT_EQ(log.lines().count(QStringLiteral("141")), 50);
        EXPECT_EQ(log.contains(QStringLiteral("poseDynamics::Analyze")), c.analysed);
        EXPECT_EQ(hasTransform(), c.analysed);
        for (const char* name : valueNames) EXPECT_EQ(value(name) == QStringLiteral("N/A"), !c.analysed) << name;
        stop();
    }
}

// A capture that ends unanalysed still hands the drawing its side: the drawing starts at R and
// shows L after Stop, with every marker back at the default figure's position.
TEST_F(ActivityHiddenPoseTest, StopShowsTheDefaultFigureWithTheCapturesSide) {
    script(ride(90.0), 20);  // seen from the left, never analysed
    ASSERT_EQ(drawing()->side(), 'R');
    start();
    stop();
    EXPECT_EQ(drawing()->side(), 'L');
    for (int m = 0; m < harnessMarkerCount; ++m)
        EXPECT_EQ(drawing()->markers().samples[m].position, CyclistPoseDrawing::defaultPose().samples[m].position);
}

// The second capture, at 60 rpm, finds no transform of its own, so an unticked box shows that
// Start dropped the first capture's transform.
TEST_F(ActivityHiddenPoseTest, StartForgetsTheLastCapturesTransform) {
    script(ride(90.0));
    start();
    ASSERT_TRUE(hasTransform());
    stop();
    script(ride(60.0));  // too slow to find a transform of its own
    start();
    EXPECT_FALSE(hasTransform());
    EXPECT_EQ(value("cadenceValue"), QStringLiteral("90"));  // the values keep their last texts
}

TEST_F(ActivityHiddenPoseTest, DoesNotStartWhileAnotherCaptureRuns) {
    const int otherCapture = 0;
    // Another owner, identified by the address of a local, holds the flag before Start is clicked.
    ASSERT_TRUE(captureFlag.raise(&otherCapture));
    script(ride(90.0));
    QSignalSpy locked(window.data(), &ActivityCapturePage::signalCaptureActive);
    start();
    // Start must make no read and no stop on the tracker and emit no lock signal. Start stays
    // enabled, and the other capture keeps the flag.
    EXPECT_EQ(replay.reads, 0);
    EXPECT_EQ(replay.stops, 0);
    EXPECT_TRUE(locked.isEmpty());
    EXPECT_TRUE(button("startButton")->isEnabled());
    EXPECT_TRUE(captureFlag.isRaised());
    // Nor does its Stop (or closing it) stop the running capture.
    stop();
    EXPECT_EQ(replay.stops, 0);
    EXPECT_TRUE(captureFlag.isRaised());
}

// Each case scripts a different failure on a fresh replay. Each expects exactly one message with
// its own text, the normal cursor, the flag lowered and one unlock signal.
TEST_F(ActivityHiddenPoseTest, ATrackerThatLosesTheHarnessGivesItsMessage) {
    const auto frames = syntheticRide(ride(90.0));
    struct Case {
        const char* name;
        std::function<void()> script;
        const char* message;
    };
    const Case cases[] = {
        {"no good warm-up read", [&] { replay.add(KZ::status_failure, {}, 40); },
         "Error: 3D Tracker can not properly track the harness, please check the diagnostic screen."},
        {"a hundred reads without markers",
         [&] {
             // Enough good reads to reach the capture loop, then a hundred reads with no markers.
             replay.add(KZ::status_okay, frames->frameAt(0), readsBeforeLoop);
             replay.add(KZ::status_failure, {}, 100);
         },
         "Error: 3D Tracker was not able to locate harness markers for several seconds.  The 3D tracker has been "
         "stopped."},
        {"the tracker goes away",
         [&] {
             // Good reads run on past the start of the loop, but the beforeRead hook makes the
             // tracker vanish at read readsBeforeLoop + 5.
             replay.add(KZ::status_okay, frames->frameAt(0), readsBeforeLoop + 20);
             replay.beforeRead = [&](int read) {
                 if (read == readsBeforeLoop + 5) replay.vanish();
             };
         },
         "Error: The connection to the 3D tracker was lost."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset before each case's script, so the reads, stops and hooks of the previous case do
        // not carry over.
        replay = FrameReplay{};
        c.script();
        messages.clear();
        QSignalSpy unlocked(window.data(), &ActivityCapturePage::signalCaptureInactive);
        start();
        EXPECT_EQ(messages, QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // no frame came to take the wait cursor away
        EXPECT_FALSE(captureFlag.isRaised());
        EXPECT_EQ(unlocked.count(), 1);
        stop();
    }
}

// Closing the window at frame 11 must not delete it while its capture is still running, even when
// deferred deletes are flushed. The capture is then stopped and the flag lowered, and only the
// next flush deletes the window.
TEST_F(ActivityHiddenPoseTest, AWindowClosedDuringItsCaptureGoesOnceTheCaptureReturned) {
    script(ride(90.0), 20);
    // The stream goes on reporting pending after the scripted frames, so only closing the window
    // ends this capture.
    replay.afterScript = KZ::status_pending;  // the capture would run on
    window->show();
    bool aliveAfterClose = false;
    const QMetaObject::Connection closing = onEachCaptureFrame(controller, [&](int frame) {
        if (frame != 11) return;
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        aliveAfterClose = !window.isNull();
    });
    start();
    QObject::disconnect(closing);
    EXPECT_TRUE(aliveAfterClose);
    EXPECT_GE(replay.stops, 1);
    EXPECT_FALSE(replay.streaming);
    EXPECT_FALSE(captureFlag.isRaised());
    ASSERT_FALSE(window.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());

    // An idle window goes as soon as it is closed.
    window = new ActivityHiddenPose(controller);
    window->show();
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// Typing the hidden key sequence into the knee view's graphics view must open exactly one new
// parentless ActivityHiddenPose. Its capture runs through the controller handed to
// openHiddenPoseWindowsFrom and locks and unlocks the page's tabs once each.
TEST_F(ActivityHiddenPoseTest, TheKeySequenceOpensWindowsWhoseCapturesLockThePagesTabs) {
    ActivityCapturePage page;
    KneeTracingWidget view(&page);
    openHiddenPoseWindowsFrom(view, page, controller);
    const auto openWindows = [] {
        QList<ActivityHiddenPose*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* hidden = qobject_cast<ActivityHiddenPose*>(w)) found.append(hidden);
        return found;
    };
    // Windows open before the keys are taken out of the list, so only the newly opened one
    // remains.
    const QList<ActivityHiddenPose*> before = openWindows();
    for (int key : HiddenPoseKeySequence::keys())
        QTest::keyClick(view.findChild<QGraphicsView*>(), static_cast<Qt::Key>(key));
    QList<ActivityHiddenPose*> opened = openWindows();
    for (ActivityHiddenPose* w : before) opened.removeAll(w);
    ASSERT_EQ(opened.size(), 1);
    QPointer<ActivityHiddenPose> hidden = opened.front();
    EXPECT_TRUE(hidden->isVisible());
    EXPECT_EQ(hidden->parent(), nullptr);

    QSignalSpy locked(&page, &ActivityCapturePage::signalCaptureActive);
    QSignalSpy unlocked(&page, &ActivityCapturePage::signalCaptureInactive);
    replay = FrameReplay{};  // ends at once
    hidden->findChild<QPushButton*>(QStringLiteral("startButton"))->click();
    EXPECT_GT(replay.reads, 0);  // it captured through the controller it was handed
    EXPECT_EQ(locked.count(), 1);
    EXPECT_EQ(unlocked.count(), 1);
    // A closed idle window is deleted by the next flush of deferred deletes.
    hidden->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(hidden.isNull());
}

}  // namespace
}  // namespace quarn::test
