// Two cameras streamed, recorded and played back through the page's frame loop.

#include "tests/video/pages/video_page_fixture.h"

#include <opencv2/videoio.hpp>

#include <QRegularExpression>

#include <chrono>
#include <map>
#include <thread>
#include <vector>

namespace quarn::test {
namespace {

TEST_F(VideoPageTest, TwoCamerasRecordedFrameByFrameAndPlayedToTheEnd) {
    makePage("synthetic=Logitech Cam One:synthetic=Logitech Cam Two");
    LogCapture log;
    int counted = 0;
    bool playedToEnd = false;
    LoopScript script = recordingScript();
    script
        .then([&] { return page->totalFrames() >= 40; },
              [&] {
                  counted = page->totalFrames();
                  button("Stop")->click();
              })
        .then([&] { button("Play")->click(); })
        .then([&] { return page->state() == VideoState::Stopped; }, [&] { playedToEnd = true; });
    ASSERT_TRUE(script.run(*page)) << messages.join("\n").toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_TRUE(playedToEnd);
    EXPECT_TRUE(page->isPlaybackLoaded());
    EXPECT_EQ(labelText("Current time"), "0:00");

    ASSERT_GE(counted, 40);
    const std::pair<const char*, std::uint32_t> files[] = {{"VideoOne.avi", 0}, {"VideoTwo.avi", 1}};
    for (const auto& [name, index] : files) {
        const Recording r = readRecording(workFile(name), index);
        EXPECT_EQ(r.width, 640) << name;
        EXPECT_EQ(r.height, 480) << name;
        EXPECT_DOUBLE_EQ(r.rate, 18) << name;
        EXPECT_EQ(r.fourcc, cv::VideoWriter::fourcc('D', 'I', 'V', 'X')) << name;
        // The counter shown lags the recording by the frames written before
        // the Stop reached it; the file holds every frame the recording counted.
        EXPECT_GE(r.frames, counted) << name;
        EXPECT_TRUE(log.contains(QStringLiteral("Recording ended with %1 frames").arg(r.frames))) << name;
        EXPECT_EQ(r.framesRead, r.frames) << name;
        EXPECT_TRUE(r.indexRight) << name;
        EXPECT_TRUE(r.risingCounts) << name;
        EXPECT_TRUE(r.redOnTop) << name;
    }
}

// Camera two added while camera one streams joins the stream at once, and a
// recording then holds both; nothing is logged for every frame.
TEST_F(VideoPageTest, PlusWhileStreamingRecordsBothCameras) {
    makePage("synthetic=Logitech Cam One:synthetic=Logitech Cam Two");
    LogCapture log;
    int counted = 0;
    LoopScript script;
    script.then([&] { button("Stream")->click(); })
        .then([&] { return page->state() == VideoState::Streaming; },
              [&] {
                  button("Add camera feed")->click();
                  EXPECT_TRUE(kit->isDeviceSetup(1));
                  button("Record")->click();
              })
        .then([&] { return page->totalFrames() >= 20; },
              [&] {
                  counted = page->totalFrames();
                  button("Stop")->click();
              });
    ASSERT_TRUE(script.run(*page)) << messages.join("\n").toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    const std::pair<const char*, std::uint32_t> files[] = {{"VideoOne.avi", 0}, {"VideoTwo.avi", 1}};
    for (const auto& [name, index] : files) {
        const Recording r = readRecording(workFile(name), index);
        EXPECT_GE(r.framesRead, counted) << name;
        EXPECT_EQ(r.framesRead, page->totalFrames()) << name;
        EXPECT_TRUE(r.indexRight) << name;
    }
    EXPECT_EQ(log.lines().filter("not open").size(), 0);
    // Lines alike but for their numbers, counted: none comes with every frame.
    std::map<QString, int> alike;
    for (QString line : log.lines()) ++alike[line.remove(QRegularExpression("[0-9.]+"))];
    for (const auto& [line, count] : alike) EXPECT_LT(count, counted / 2) << line.toStdString();
}

// Leaving the tab (or closing the window, which stops the capture first) ends
// a recording with both work files closed and whole, ready to be saved.
TEST_F(VideoPageTest, LeavingTheTabEndsTheRecordingWithItsFilesClosed) {
    makePage("synthetic=Logitech Cam One:synthetic=Logitech Cam Two");
    bool capturing = false;
    LoopScript script = recordingScript();
    script.then([&] { return page->totalFrames() >= 10; }, [&] { capturing = page->captureRunning(); });
    ASSERT_TRUE(script.run(*page));  // ends with the loop's stop, as leaving the tab does
    EXPECT_TRUE(capturing);
    EXPECT_FALSE(page->captureRunning());
    EXPECT_EQ(page->state(), VideoState::Stopped);
    EXPECT_TRUE(button("Save")->isEnabled());
    for (const auto& [name, index] : {std::pair{"VideoOne.avi", 0u}, std::pair{"VideoTwo.avi", 1u}}) {
        const Recording r = readRecording(workFile(name), index);
        EXPECT_GE(r.framesRead, 10) << name;
        EXPECT_EQ(r.framesRead, page->totalFrames()) << name;
    }
}

// The interface thread held does not hold the recording up: during each of
// three holds the writer puts half a second of frames (9 at 18 a second) into
// both files. A hold lasts until those frames are written, so a slow machine
// only makes it longer; on a page whose recording waits for the interface
// thread no frame is written and the hold ends on its safety bound, failed.
// What the recording keeps of its rate meanwhile is reported by bench_recording.
TEST_F(VideoPageTest, RecordingGoesOnWhileTheInterfaceThreadIsHeld) {
    constexpr int kFramesPerHold = 9;
    constexpr auto kHungAfter = std::chrono::seconds(10);
    makePage("synthetic=Logitech Cam One:synthetic=Logitech Cam Two");
    const VideoSession* session = page->findChild<VideoSession*>();
    ASSERT_NE(session, nullptr);
    std::vector<int> writtenDuringHolds;
    // Holds the interface thread until the writer has written `kFramesPerHold`
    // more frames, or the safety bound ends a hold that nothing would end.
    const auto hold = [&] {
        const int before = session->recordedFrames();
        const auto hung = std::chrono::steady_clock::now() + kHungAfter;
        while (session->recordedFrames() < before + kFramesPerHold && std::chrono::steady_clock::now() < hung)
            std::this_thread::yield();  // busy, as a page at work keeps it
        writtenDuringHolds.push_back(session->recordedFrames() - before);
    };
    LoopScript script = recordingScript();
    script.then([&] { return page->totalFrames() > 0; }, hold)
        .then(hold)
        .then(hold)
        .then([&] { button("Stop")->click(); });
    ASSERT_TRUE(script.run(*page, 60000)) << messages.join("\n").toStdString();
    ASSERT_EQ(writtenDuringHolds.size(), 3u);
    for (const int written : writtenDuringHolds) EXPECT_GE(written, kFramesPerHold);
    // The frames counted reached the files: each holds every one.
    for (const auto& [name, index] : {std::pair{"VideoOne.avi", 0u}, std::pair{"VideoTwo.avi", 1u}})
        EXPECT_EQ(readRecording(workFile(name), index).framesRead, session->recordedFrames()) << name;
}

}  // namespace
}  // namespace quarn::test
