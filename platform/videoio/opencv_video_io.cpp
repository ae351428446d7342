// The video module: camera devices and video files through OpenCV's video library.

#include "platform/video_io.h"

#include <opencv2/videoio.hpp>

namespace quarn::platform {
namespace {

// Reads four characters unchecked; both callers verify codec.size() == 4 first.
int fourcc(const std::string& codec) {
    return cv::VideoWriter::fourcc(codec[0], codec[1], codec[2], codec[3]);
}

// One wrapper serves both camera devices and video files, forwarding reads, seeks and property
// queries to a cv::VideoCapture.
class CaptureInput : public VideoInput {
public:
    explicit CaptureInput(cv::VideoCapture capture) : capture_(std::move(capture)) {}

    bool read(cv::Mat& frame) override { return capture_.read(frame); }

    double property(VideoProperty which) const override {
        switch (which) {
        case VideoProperty::Position:
            // Each case returns cv::VideoCapture::get, which gives 0 for a property the backend
            // does not support, matching VideoInput's rule.
            return capture_.get(cv::CAP_PROP_POS_FRAMES);
        case VideoProperty::FrameCount:
            return capture_.get(cv::CAP_PROP_FRAME_COUNT);
        case VideoProperty::FrameRate:
            return capture_.get(cv::CAP_PROP_FPS);
        case VideoProperty::Width:
            return capture_.get(cv::CAP_PROP_FRAME_WIDTH);
        case VideoProperty::Height:
            return capture_.get(cv::CAP_PROP_FRAME_HEIGHT);
        }
        // Reached only for a value outside the enum's cases.
        return 0.0;
    }

    void seek(int frame) override { capture_.set(cv::CAP_PROP_POS_FRAMES, frame); }

private:
    cv::VideoCapture capture_;
};

class WriterOutput : public VideoOutput {
public:
    explicit WriterOutput(cv::VideoWriter writer) : writer_(std::move(writer)) {}

    void write(const cv::Mat& frame) override { writer_.write(frame); }

private:
    cv::VideoWriter writer_;
};

class OpenCvVideoIo : public VideoIo {
public:
    std::unique_ptr<VideoInput> openCamera(const std::string& device, const std::string& codec, int width,
                                           int height) const override {
        cv::VideoCapture capture;
        if (codec.size() != 4 || !capture.open(device, cv::CAP_V4L2)) return nullptr;
        // These settings are requests whose results are not checked; V4l2Camera::start checks the
        // first frame's size and type instead.
        capture.set(cv::CAP_PROP_FOURCC, fourcc(codec));
        capture.set(cv::CAP_PROP_FRAME_WIDTH, width);
        capture.set(cv::CAP_PROP_FRAME_HEIGHT, height);
        return std::make_unique<CaptureInput>(std::move(capture));
    }

    std::unique_ptr<VideoInput> openFile(const std::string& path) const override {
        // FFmpeg reads and writes the AVI files; no other backend is tried.
        cv::VideoCapture capture;
        // Files open only through the FFmpeg backend, so a file that FFmpeg cannot read gives
        // null.
        if (!capture.open(path, cv::CAP_FFMPEG)) return nullptr;
        return std::make_unique<CaptureInput>(std::move(capture));
    }

    std::unique_ptr<VideoOutput> createFile(const std::string& path, const std::string& codec, double framesPerSecond,
                                            cv::Size size) const override {
        cv::VideoWriter writer;
        // The final true asks for colour frames; an unsupported codec or path makes open fail and
        // gives null.
        if (codec.size() != 4 || !writer.open(path, cv::CAP_FFMPEG, fourcc(codec), framesPerSecond, size, true))
            return nullptr;
        return std::make_unique<WriterOutput>(std::move(writer));
    }
};

}  // namespace
}  // namespace quarn::platform

// extern "C" keeps the name unmangled and default visibility exports it, so dlsym in
// loadVideoModule finds it by its plain name.
extern "C" __attribute__((visibility("default"))) const quarn::platform::VideoIo* QUARN_VIDEO_IO_ENTRY() {
    // A function-local static is built once, on the first call and safely across threads; every
    // call returns the same object.
    static const quarn::platform::OpenCvVideoIo io;
    return &io;
}
