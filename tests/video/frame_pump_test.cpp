// The frame pump tells the view of new frames once until it takes them, and a
// pump started again tells of its own frames whatever the last run left untaken.

#include "video/frame_pump.h"
#include "platform/synthetic_camera.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace quarn::test {
namespace {

TEST(FramePumpTest, AStartedPumpTellsOfItsFramesThoughTheLastRunsWereNeverTaken) {
    auto camera = std::make_shared<platform::SyntheticCamera>("Cam One", 0);
    ASSERT_TRUE(camera->start(640, 480));
    std::mutex guard;
    std::condition_variable toldChanged;
    int told = 0;
    FramePump pump({[&] {
                        {
                            const std::lock_guard<std::mutex> lock(guard);
                            ++told;
                        }
                        toldChanged.notify_all();
                    },
                    {}});
    const auto toldAtLeast = [&](int count) {
        std::unique_lock<std::mutex> lock(guard);
        return toldChanged.wait_for(lock, std::chrono::seconds(10), [&] { return told >= count; });
    };
    const std::vector<FramePump::Source> sources{{camera, cv::Size(640, 480)}};

    pump.start(sources, 18);
    ASSERT_TRUE(toldAtLeast(1));
    pump.stop();  // the view never took that run's frames

    pump.start(sources, 18);
    EXPECT_TRUE(toldAtLeast(2));
    std::vector<cv::Mat> frames;
    EXPECT_TRUE(pump.takeNewest(frames));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].size(), cv::Size(640, 480));
    pump.stop();
    camera->stop();
}

// A stop does not wait for a stalled camera to be called lost: with a stall
// time of a minute, it returns long before.
TEST(FramePumpTest, StopReturnsAtOnceWhileACameraStalls) {
    auto camera = std::make_shared<platform::SyntheticCamera>("Cam One", 0);
    ASSERT_TRUE(camera->start(64, 48));
    camera->stallAfter(0);
    const std::chrono::seconds stallTime(60);
    bool lost = false;
    FramePump pump({{}, [&](int, int) { lost = true; }}, stallTime);
    pump.start({{camera, cv::Size(64, 48)}}, 18);
    ASSERT_TRUE(camera->waitUntilACopyWaits(std::chrono::seconds(10)));

    const auto before = std::chrono::steady_clock::now();
    pump.stop();
    const auto took = std::chrono::steady_clock::now() - before;
    EXPECT_LT(took, stallTime / 2);
    EXPECT_FALSE(pump.running());
    EXPECT_FALSE(lost);  // a stop is not a loss
    camera->stop();
}

}  // namespace
}  // namespace quarn::test
