#pragma once
// A V4L2 camera read through the video module. A thread reads frames as the
// device delivers them and keeps the newest; the picture settings go straight
// to the device's V4L2 controls.

#include "platform/camera.h"
#include "platform/video_io.h"

#include <opencv2/core.hpp>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace quarn::platform {

class V4l2Camera : public Camera {
public:
    V4l2Camera(std::string path, std::string name);
    ~V4l2Camera() override;

    std::string name() const override { return name_; }
    bool present() const override;
    KZ::file_result start(int width, int height) override;
    bool isStarted() const override;
    void stop() override;
    FrameCopy copyFrameNewerThan(std::uint64_t after, unsigned char* bgr, std::uint64_t& number) override;
    void waitForFrameNewerThan(std::uint64_t after, std::chrono::milliseconds timeout) override;
    std::optional<CameraProperty> readProperty(CameraPropertyGroup group, int number) override;
    bool writeProperty(CameraPropertyGroup group, int number, int value, int flags) override;

private:
    void run();

    const std::string path_;
    const std::string name_;
    std::unique_ptr<VideoInput> capture_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> gone_{false};

    mutable std::mutex mutex_;
    std::condition_variable fresh_;  // a new frame, a stop or the device's end
    cv::Mat newest_;
    std::uint64_t frames_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace quarn::platform
