#pragma once
// A camera without hardware, for tests and machines without a camera; listed
// only through QUARN_CAMERAS ("synthetic=<name>").
//
// Once started, a thread makes 30 frames a second, numbered from 0. Each frame
// is red in its upper half and blue in its lower half (so orientation and colour
// order show), and carries its number as 16 black (0) or white (1) 32 x 32
// blocks in a row from (0, 32), most significant bit first, and the camera's
// index as 4 such blocks in the row below. The blocks survive video compression,
// so a recording can be checked frame by frame.
//
// It takes any size unless given a list, keeps its controls in memory (pan
// refuses every value), and on demand stalls, vanishes or always holds a new
// frame (for benchmarks).

#include "platform/camera.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace quarn::platform {

constexpr int kSyntheticBlockSize = 32;
constexpr int kSyntheticCountBlocks = 16;
constexpr int kSyntheticIndexBlocks = 4;
constexpr int kSyntheticCountRowY = 32;
constexpr int kSyntheticIndexRowY = kSyntheticCountRowY + kSyntheticBlockSize;
constexpr int kSyntheticFramesPerSecond = 30;

class SyntheticCamera : public Camera {
public:
    SyntheticCamera(std::string name, int index);
    ~SyntheticCamera() override;

    std::string name() const override { return name_; }
    bool present() const override { return !vanished_; }
    KZ::file_result start(int width, int height) override;
    bool isStarted() const override;
    void stop() override;
    FrameCopy copyFrameNewerThan(std::uint64_t after, unsigned char* bgr, std::uint64_t& number) override;
    void waitForFrameNewerThan(std::uint64_t after, std::chrono::milliseconds timeout) override;
    std::optional<CameraProperty> readProperty(CameraPropertyGroup group, int number) override;
    bool writeProperty(CameraPropertyGroup group, int number, int value, int flags) override;

    // Only these sizes start; an empty list takes any size.
    void acceptOnlySizes(std::vector<std::pair<int, int>> sizes);
    // Makes no frame after the first `frames` of each start.
    void stallAfter(int frames);
    // The device is gone: not listed, and every copy fails at once.
    void vanish();
    // Every copy finds a new frame at once (no thread): for benchmarks.
    void alwaysHoldNewFrame();
    // True once a copy waits for a frame of this camera, false when none has
    // within `timeout`: a test acts while a copy waits.
    bool waitUntilACopyWaits(std::chrono::milliseconds timeout);

private:
    struct Control {
        CameraPropertyGroup group;
        int number;
        CameraProperty state;
        bool refusesEveryValue;
    };

    void run();
    void drawFrameLocked(std::uint64_t frameNumber);
    Control* control(CameraPropertyGroup group, int number);

    const std::string name_;
    const int index_;
    std::atomic<bool> vanished_{false};
    std::vector<Control> controls_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;   // tells the frame thread to stop
    std::condition_variable fresh_;  // a new frame, a stop or the camera's end
    std::condition_variable copyWaits_;
    int waitingCopies_ = 0;
    std::vector<std::pair<int, int>> sizes_;
    int stallAfter_ = -1;
    bool alwaysNew_ = false;
    bool started_ = false;
    bool stopping_ = false;
    int width_ = 0;
    int height_ = 0;
    std::vector<unsigned char> frame_;
    std::uint64_t frames_ = 0;  // frames made since the start; the newest is number frames_ - 1
    std::thread thread_;
};

}  // namespace quarn::platform
