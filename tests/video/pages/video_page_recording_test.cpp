// Two cameras streamed, recorded and played back through the page's frame loop.

#include "tests/support/synthetic_frames.h"
#include "tests/video/pages/video_page_fixture.h"

#include <opencv2/videoio.hpp>

namespace quarn::test {
namespace {

// What a recorded work file holds, read frame by frame.
struct Recording {
    int width = 0, height = 0, fourcc = 0, frames = 0, framesRead = 0;
    double rate = 0;
    bool indexRight = true, risingCounts = true, redOnTop = true;
};

Recording readRecording(const std::filesystem::path& file, std::uint32_t cameraIndex) {
    Recording r;
    cv::VideoCapture video(file.string());
    if (!video.isOpened()) return r;
    r.width = static_cast<int>(video.get(cv::CAP_PROP_FRAME_WIDTH));
    r.height = static_cast<int>(video.get(cv::CAP_PROP_FRAME_HEIGHT));
    r.rate = video.get(cv::CAP_PROP_FPS);
    r.fourcc = static_cast<int>(video.get(cv::CAP_PROP_FOURCC));
    r.frames = static_cast<int>(video.get(cv::CAP_PROP_FRAME_COUNT));
    cv::Mat frame;
    long previous = -1;
    while (video.read(frame)) {
        ++r.framesRead;
        const BgrView view{frame.data, frame.cols, frame.rows, frame.step};
        const long number = syntheticFrameNumber(view);
        r.indexRight = r.indexRight && syntheticCameraIndex(view) == cameraIndex;
        r.risingCounts = r.risingCounts && number > previous;
        r.redOnTop = r.redOnTop && redAboveBlueBelow(view);
        previous = number;
    }
    return r;
}

TEST_F(VideoPageTest, TwoCamerasRecordedFrameByFrameAndPlayedToTheEnd) {
    makePage("synthetic=Logitech Cam One:synthetic=Logitech Cam Two");
    int counted = 0;
    bool playedToEnd = false;
    LoopScript script;
    script
        .then([&] {
            button("Add camera feed")->click();
            button("Stream")->click();
        })
        .then([&] { return page->state() == VideoState::Streaming; }, [&] { button("Record")->click(); })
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
        EXPECT_EQ(r.frames, counted) << name;
        EXPECT_EQ(r.framesRead, counted) << name;
        EXPECT_TRUE(r.indexRight) << name;
        EXPECT_TRUE(r.risingCounts) << name;
        EXPECT_TRUE(r.redOnTop) << name;
    }
}

}  // namespace
}  // namespace quarn::test
