// Two cameras streamed, recorded and played back through the page's frame loop.

#include "tests/video/pages/video_page_fixture.h"

#include <opencv2/videoio.hpp>

#include <QRegularExpression>

#include <chrono>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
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

// The interface thread kept busy for half a second at a time does not hold
// the recording up: the file keeps its rate and no gap in it is longer than
// 200 ms (the synthetic camera numbers 30 frames a second). The other
// processes of a loaded machine can starve the recording's threads for as
// long now and then; a recording the interface thread holds up has a 500 ms
// gap every time, so the bounds must hold in one of three recordings.
TEST_F(VideoPageTest, RecordingKeepsItsRateWhileTheInterfaceIsBusy) {
    const auto busy = [] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (std::chrono::steady_clock::now() < end) {
        }
    };
    // What breaks the bounds in the recording just made; empty when nothing does.
    const auto faults = [this] {
        std::ostringstream out;
        for (const auto& [name, index] : {std::pair{"VideoOne.avi", 0u}, std::pair{"VideoTwo.avi", 1u}}) {
            const Recording r = readRecording(workFile(name), index);
            EXPECT_DOUBLE_EQ(r.rate, 18) << name;
            if (r.numbers.size() < 10) {
                out << name << ": only " << r.numbers.size() << " frames; ";
                continue;
            }
            const double seconds = (r.numbers.back() - r.numbers.front()) / double(platform::kSyntheticFramesPerSecond);
            const double rate = (r.numbers.size() - 1) / seconds;
            if (std::abs(rate - 18) > 1.8) out << name << ": " << rate << " frames a second; ";
            long widest = 0;
            for (std::size_t i = 1; i < r.numbers.size(); ++i)
                widest = std::max(widest, r.numbers[i] - r.numbers[i - 1]);
            if (widest > platform::kSyntheticFramesPerSecond / 5) out << name << ": a gap of " << widest << " frames; ";
        }
        return out.str();
    };
    std::vector<std::string> tries;
    for (int attempt = 0; attempt < 3; ++attempt) {
        page.reset();
        makePage("synthetic=Logitech Cam One:synthetic=Logitech Cam Two");
        LoopScript script = recordingScript();
        script.then(busy).then(busy).then(busy).then([&] { button("Stop")->click(); });
        ASSERT_TRUE(script.run(*page)) << messages.join("\n").toStdString();
        tries.push_back(faults());
        if (tries.back().empty()) break;
    }
    EXPECT_TRUE(tries.back().empty()) << ::testing::PrintToString(tries);
}

}  // namespace
}  // namespace quarn::test
