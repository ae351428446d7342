// The pose page's capture against a replayed ride: what a capture that ends,
// fails or is refused leaves on the page, the question before unsaved data is
// replaced, and what stays refused while the capture runs.

#include "motion/pages/activity_hidden_pose.h"
#include "tests/motion/pages/pose_page_fixture.h"
#include "tests/support/log_capture.h"

#include <QSignalSpy>

namespace quarn::test {
namespace {

// A whole capture of the default ride, ended by the stream running out. The click returns only
// once the capture is over, so every check below sees the finished state. Active fires exactly
// once and inactive at least once. The default RideConstruction is seen from the left, hence 'L'.
TEST_F(PosePageTest, AFinishedCaptureHoldsUnsavedDataAndUnlocksTheTabs) {
    makePage();
    QSignalSpy active(page.get(), &ActivityPoseWidget::signalCaptureActive);
    QSignalSpy inactive(page.get(), &ActivityPoseWidget::signalCaptureInactive);
    capture();

    EXPECT_EQ(active.count(), 1);
    EXPECT_GE(inactive.count(), 1);
    EXPECT_EQ(page->liveMotion().viewedSide, 'L');
    EXPECT_GT(page->liveMotion().frameCount(), 0);
    // The capture is stamped with the pinned clock's time.
    EXPECT_EQ(page->liveMotion().dateTime, now);
    EXPECT_TRUE(page->isDirty());
    EXPECT_TRUE(page->saveButton->isEnabled());
    EXPECT_TRUE(page->startButton->isEnabled());
    EXPECT_FALSE(page->stopButton->isEnabled());
    // The third column now offers the live capture.
    EXPECT_EQ(page->loadThirdColumnButton->text(), QStringLiteral("3: Now"));
    EXPECT_FALSE(captureFlag.isRaised());
    EXPECT_FALSE(replay.streaming);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // An ordinary end shows no message box.
    EXPECT_TRUE(boxes.empty());
}

// A second Start over an unsaved capture asks first. No must leave the tracker unread and keep the
// same Motion object, its frames and the Save state.
TEST_F(PosePageTest, StartOverUnsavedDataAsksAndNoKeepsTheOldCapture) {
    makePage();
    capture();
    const Motion* old = &page->liveMotion();
    const int frames = old->frameCount();
    // Read count before the second Start, to show that answering No never reaches the tracker.
    const int reads = replay.reads;

    answer = QMessageBox::No;
    page->startButton->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Unsaved Pose data"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("You have unsaved pose data, do you wish to overwrite this data?"));
    EXPECT_EQ(replay.reads, reads) << "the tracker was read";
    EXPECT_EQ(&page->liveMotion(), old);
    EXPECT_EQ(page->liveMotion().frameCount(), frames);
    EXPECT_TRUE(page->isDirty());
    EXPECT_TRUE(page->saveButton->isEnabled());
    EXPECT_EQ(page->saveButton->text(), QStringLiteral("Save"));

    // Yes: capture() scripts a fresh ride and clicks Start again. The data is still unsaved, so
    // the question is asked a second time, making two boxes.
    answer = QMessageBox::Yes;
    capture();
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_GT(replay.reads, reads) << "Yes starts a new capture";
}

TEST_F(PosePageTest, AFailedCaptureShowsItsErrorAndLeavesNothingUnsaved) {
    // Frame payload for the scripted reads; only the status decides whether a read fails.
    const MotionFrame seen = syntheticRide(RideConstruction{})->frameAt(0);
    struct Case {
        const char* name;
        std::function<void(FrameReplay&)> script;
        QString text;
    };
    // First case: 32 failed reads from the very first read, so none of the 30 warm-up reads
    // succeeds.
    const Case cases[] = {
        {"no good warm-up read", [&](FrameReplay& r) { r.add(KZ::status_failure, seen, 32); },
         QStringLiteral("Error: 3D Tracker can not properly track the harness, please check the diagnostic screen.")},
        {"markers lost in the capture",
         [&](FrameReplay& r) {
             // Second case: 35 good reads get past warm-up and side detection, then 100 failed
             // reads come inside the capture loop.
             r.add(KZ::status_okay, seen, readsBeforeCaptureLoop);
             r.add(KZ::status_failure, seen, 100);
         },
         QStringLiteral("Error: 3D Tracker was not able to locate harness markers for several seconds.  The 3D "
                        "tracker has been stopped.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makePage();
        boxes.clear();
        // Assigned in place because the controller was built on this very FrameReplay. A fresh
        // script per case keeps the earlier case's reads out.
        replay = FrameReplay{};
        c.script(replay);
        QSignalSpy inactive(page.get(), &ActivityPoseWidget::signalCaptureInactive);
        page->startButton->click();

        ASSERT_EQ(boxes.size(), 1u);
        // The error boxes carry no title.
        EXPECT_EQ(boxes[0].title, QString());
        EXPECT_EQ(boxes[0].text, c.text);
        // Nothing was captured, so nothing is left to save, and Start is offered again.
        EXPECT_FALSE(page->isDirty());
        EXPECT_FALSE(page->saveButton->isEnabled());
        EXPECT_TRUE(page->startButton->isEnabled());
        EXPECT_FALSE(page->stopButton->isEnabled());
        EXPECT_GE(inactive.count(), 1);
        EXPECT_FALSE(captureFlag.isRaised());
        // The failure path must also stop the stream.
        EXPECT_FALSE(replay.streaming) << "the stream was left running";
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// Here the tracker itself disappears, rather than its reads failing; the frames taken before the
// loss survive and can be saved.
TEST_F(PosePageTest, ATrackerLostDuringTheCaptureKeepsTheFramesSaveable) {
    makePage();
    auto ride = syntheticRide(RideConstruction{});
    script(*ride);
    // The hook runs before each read. At read 95 (35 before the loop plus 60) the tracker
    // vanishes, so the 60 loop reads before it each left a frame.
    replay.beforeRead = [&](int read) {
        if (read == readsBeforeCaptureLoop + 60) replay.vanish();
    };
    QSignalSpy inactive(page.get(), &ActivityPoseWidget::signalCaptureInactive);
    page->startButton->click();

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Error: The connection to the 3D tracker was lost. The frames captured "
                                            "before the loss are kept and can be saved."));
    EXPECT_EQ(page->liveMotion().frameCount(), 60);
    EXPECT_TRUE(page->isDirty());
    EXPECT_TRUE(page->saveButton->isEnabled());
    EXPECT_TRUE(page->startButton->isEnabled());
    EXPECT_FALSE(page->stopButton->isEnabled());
    EXPECT_GE(inactive.count(), 1);
    EXPECT_FALSE(captureFlag.isRaised());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The kept frames save under the typed title plus the side. Reading the file back gives the
    // same 60 frames.
    typeTitle(QStringLiteral("Cut short"));
    page->saveButton->click();
    EXPECT_TRUE(modals.finished());
    EXPECT_FALSE(page->isDirty());
    Motion stored;
    stored.set_file_name(toString8(sessionFolder + QStringLiteral("/Cut short (Left).pose")));
    ASSERT_TRUE(stored.read_file().is_okay());
    EXPECT_EQ(stored.frameCount(), 60);
}

// stopCapture called from inside a frame callback ends the capture at once, whether the page or a
// live-pose window started it. Neither capture replaces the other's data.
TEST_F(PosePageTest, AStopRequestEndsTheCaptureOfThePageOrOfALiveWindowAndKeepsThePages) {
    makePage();
    auto ride = syntheticRide(RideConstruction{});
    script(*ride);
    bool runningInside = false;
    // Stopping at frame 31 leaves 30 frames, so the frame being reported when the stop comes is
    // not kept.
    const auto stopAtFrame31 = [&](int frame) {
        if (frame != 31) return;
        runningInside = page->captureRunning();
        page->stopCapture();
    };
    // Disconnected right after the click so the hook cannot fire in later captures.
    QMetaObject::Connection stopping = onEachCaptureFrame(controller, stopAtFrame31);
    EXPECT_FALSE(page->captureRunning());
    page->startButton->click();
    QObject::disconnect(stopping);

    EXPECT_TRUE(runningInside);
    EXPECT_FALSE(page->captureRunning());
    EXPECT_EQ(page->liveMotion().frameCount(), 30) << "the stop request ends the capture at once";
    EXPECT_TRUE(page->isDirty()) << "what was captured is unsaved";
    EXPECT_TRUE(page->startButton->isEnabled());

    // A live-pose window's capture runs on the same controller.
    ActivityHiddenPose window(controller);
    // The replay is emptied and scripted again for the window's capture.
    replay = FrameReplay{};
    script(*ride);
    int windowFrames = 0;
    // windowFrames keeps the last frame seen, so it shows whether the window's capture ran past
    // 31.
    stopping = onEachCaptureFrame(controller, [&](int frame) {
        windowFrames = frame;
        stopAtFrame31(frame);
    });
    runningInside = false;
    window.findChild<QPushButton*>(QStringLiteral("startButton"))->click();
    QObject::disconnect(stopping);
    EXPECT_TRUE(runningInside);
    EXPECT_EQ(windowFrames, 31) << "the window's capture went on";
    // The page's stopCapture ended the window's capture too, and the page still holds its own 30
    // frames.
    EXPECT_FALSE(page->captureRunning());
    EXPECT_EQ(page->liveMotion().frameCount(), 30) << "the page's capture stays";
}

// At frame 11 of a running capture, every listed page control except Stop is disabled and the
// capture flag is raised.
TEST_F(PosePageTest, WhileCapturingOnlyStopIsOffered) {
    makePage();
    auto ride = syntheticRide(RideConstruction{});
    script(*ride);
    bool checked = false;
    onEachCaptureFrame(controller, [&](int frame) {
        if (frame != 11) return;
        checked = true;
        EXPECT_TRUE(page->stopButton->isEnabled());
        for (QPushButton* refused :
             {page->startButton, page->saveButton, page->resetButton, page->loadFirstColumnButton,
              page->loadSecondColumnButton, page->loadThirdColumnButton}) {
            EXPECT_FALSE(refused->isEnabled()) << refused->text().toStdString();
        }
        EXPECT_TRUE(captureFlag.isRaised());
        // Reached another way than by the buttons, they still do nothing: no
        // dialog opens (the modal script fails on one) and the capture stays.
        const Motion* filled = &page->liveMotion();
        // The slots are called directly, going round the disabled buttons.
        page->slotLoadThirdColumnButtonClicked();
        page->slotResetButtonClicked();
        page->slotSaveButtonClicked();
        EXPECT_EQ(&page->liveMotion(), filled);

        // Clicking Stop lowers the flag at once, while Start waits for the controller to return.
        page->stopButton->click();
        // Until the controller has returned, Start stays refused.
        EXPECT_FALSE(page->startButton->isEnabled());
        EXPECT_FALSE(captureFlag.isRaised());
    });
    page->startButton->click();

    EXPECT_TRUE(checked);
    // Stopped at frame 11, so 10 frames are kept.
    EXPECT_EQ(page->liveMotion().frameCount(), 10) << "Stop did not end the capture";
    EXPECT_TRUE(page->isDirty()) << "a stopped capture is a capture";
    EXPECT_TRUE(page->startButton->isEnabled());
    EXPECT_TRUE(page->saveButton->isEnabled());
}

}  // namespace
}  // namespace quarn::test
