// The video page's frame loop and its states.

#include "tests/video/pages/video_page_fixture.h"

#include <QSignalSpy>

#include <fstream>

#include <opencv2/videoio.hpp>

namespace quarn::test {
namespace {

using S = VideoState;

// The first call reports true because no stop was pending yet; the second finds that stop still
// pending and reports false. This holds even on a page built with an empty camera list, where no
// loop ever ran.
TEST_F(VideoPageTest, StopLoopTellsWhetherAStopWasAlreadyAsked) {
    makePage("");
    EXPECT_TRUE(page->stopLoop());
    EXPECT_FALSE(page->stopLoop());
}

TEST_F(VideoPageTest, NestedLoopReturnsAtOnceAndTheRunningLoopGoesOn) {
    makePage("");
    LogCapture log;
    bool nestedReturned = false;
    bool stillRunning = false;
    LoopScript script;
    // The first step calls mainLoop from inside the loop that is already running. That call must
    // return at once, or nestedReturned would never be set and the script could not reach its
    // second step.
    script.then([&] {
              page->mainLoop();
              nestedReturned = true;
          })
        .then([&] { stillRunning = page->isLoopRunning(); });
    ASSERT_TRUE(script.run(*page));
    EXPECT_TRUE(nestedReturned);
    EXPECT_TRUE(stillRunning);
    // After the script's own stop, the outer loop is over as well.
    EXPECT_FALSE(page->isLoopRunning());
    // The refusal is logged as a bar of 64 exclamation marks plus a warning line.
    EXPECT_TRUE(log.contains(QString(64, '!')));
    EXPECT_TRUE(log.contains("!!!!!!There is already a thread in the mainloop function!!!!!!"));
    // The exit line comes twice: once from the refused nested call and once from the outer loop.
    EXPECT_EQ(log.lines().filter("Exiting mainLoop Function").size(), 2);
}

TEST_F(VideoPageTest, StateChangesSetButtonsAndSignals) {
    struct Buttons {
        bool record, stop, play, stream;
    };
    // Each case gives the starting state, the asked state, and whether changeState accepts it. It
    // also gives the state left afterwards, the four buttons' enabled flags, and the counts of
    // capture-active and capture-inactive signals. For example, Streaming to Paused is accepted,
    // enables all four buttons and emits one inactive signal and no active one.
    const struct {
        S from;
        S asked;
        bool accepted;
        S result;
        Buttons enabled;
        int active, inactive;
    } cases[] = {
        {S::Stopped, S::Streaming, true, S::Streaming, {true, true, false, false}, 1, 0},
        {S::Streaming, S::Stopped, true, S::Stopped, {false, false, false, true}, 0, 1},
        {S::Streaming, S::Recording, true, S::Recording, {true, true, false, true}, 0, 0},
        {S::Stopped, S::Recording, true, S::Recording, {false, true, false, true}, 0, 0},  // through Streaming
        {S::Stopped, S::Paused, false, S::Stopped, {false, false, false, true}, 0, 1},
        {S::Streaming, S::Paused, true, S::Paused, {true, true, true, true}, 0, 1},
        {S::Playing, S::Recording, false, S::Playing, {true, false, true, true}, 0, 0},
        {S::Playing, S::Paused, true, S::Paused, {false, true, true, true}, 0, 1},
        {S::Streaming, S::Playing, true, S::Playing, {false, true, true, true}, 1, 0},
        // No camera recorded a frame: nothing to play.
        {S::Recording, S::Stopped, true, S::Stopped, {false, false, false, true}, 0, 1},
    };
    for (const auto& c : cases) {
        makePage("");
        // Recording and Paused are reached only from Streaming, so those starting states go
        // through Streaming first.
        if (c.from == S::Recording || c.from == S::Paused) page->changeState(S::Streaming);
        page->changeState(c.from);
        ASSERT_EQ(page->state(), c.from);
        // The spies are attached after the setup changes, so they count only the signals of the
        // asked change.
        QSignalSpy active(page.get(), &ActivityVideoWidget::signalCaptureActive);
        QSignalSpy inactive(page.get(), &ActivityVideoWidget::signalCaptureInactive);
        LogCapture log;
        // This labels every failed expectation with the two states' enum numbers, telling the
        // cases apart.
        const std::string what = std::to_string(int(c.from)) + " -> " + std::to_string(int(c.asked));
        EXPECT_EQ(page->changeState(c.asked), c.accepted) << what;
        EXPECT_EQ(page->state(), c.result) << what;
        EXPECT_EQ(button("Record")->isEnabled(), c.enabled.record) << what;
        EXPECT_EQ(button("Stop")->isEnabled(), c.enabled.stop) << what;
        EXPECT_EQ(button("Play")->isEnabled(), c.enabled.play) << what;
        EXPECT_EQ(button("Stream")->isEnabled(), c.enabled.stream) << what;
        EXPECT_EQ(active.count(), c.active) << what;
        EXPECT_EQ(inactive.count(), c.inactive) << what;
        // Only the refused Playing-to-Recording change is expected to log this reason.
        if (c.from == S::Playing && c.asked == S::Recording) {
            EXPECT_TRUE(log.contains("Attempted to change state to recording, yet we are not in state streaming"));
        }
    }
}

TEST_F(VideoPageTest, LoopStartRemovesWorkFilesUnlessTheyAreOpen) {
    // The two files are real DIVX videos, each of three red 64x48 frames at 18 frames a second,
    // under the work files' names.
    for (const char* name : {"VideoOne.avi", "VideoTwo.avi"}) {
        cv::VideoWriter writer(workFile(name).string(), cv::VideoWriter::fourcc('D', 'I', 'V', 'X'), 18,
                               cv::Size(64, 48));
        ASSERT_TRUE(writer.isOpened());
        for (int i = 0; i < 3; ++i) writer.write(cv::Mat(48, 64, CV_8UC3, cv::Scalar(0, 0, 255)));
    }
    // A one-byte file that no page holds, also placed among the work files.
    std::ofstream(workFile("Old.avi")) << "x";
    makePage("");
    // While the page holds both videos open, the clean-up at loop start cannot remove them.
    ASSERT_TRUE(page->openVideoFiles(QString::fromStdString(workFile("VideoOne.avi").string()),
                                     QString::fromStdString(workFile("VideoTwo.avi").string())));
    {
        LogCapture log;
        // An empty script only starts and stops the loop, and starting it runs the work-file
        // clean-up.
        ASSERT_TRUE(LoopScript().run(*page));
        EXPECT_TRUE(std::filesystem::exists(workFile("VideoOne.avi")));
        EXPECT_TRUE(std::filesystem::exists(workFile("VideoTwo.avi")));
        EXPECT_FALSE(std::filesystem::exists(workFile("Old.avi")));
        // Each held file is logged by name as not removed, while the unheld Old.avi is gone.
        EXPECT_TRUE(log.hasLineWith({"Error removing file: ", "VideoOne.avi"}));
        EXPECT_TRUE(log.hasLineWith({"Error removing file: ", "VideoTwo.avi"}));
    }
    makePage("");  // a page that holds nothing open
    // With nothing held, the same loop start removes both videos.
    ASSERT_TRUE(LoopScript().run(*page));
    EXPECT_FALSE(std::filesystem::exists(workFile("VideoOne.avi")));
    EXPECT_FALSE(std::filesystem::exists(workFile("VideoTwo.avi")));
}

}  // namespace
}  // namespace quarn::test
