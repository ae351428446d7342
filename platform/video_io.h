#pragma once
// Video input and output as the video module offers them: camera devices and
// video files read frame by frame, and video files written. Frames are 8-bit
// BGR. The module implements these classes; the program reaches them through
// loadVideoModule() (platform/video_module.h) and never links the video library.

#include <opencv2/core.hpp>

#include <memory>
#include <string>

namespace quarn::platform {

enum class VideoProperty { Position, FrameCount, FrameRate, Width, Height };

// A camera device or a video file, open for reading.
class VideoInput {
public:
    virtual ~VideoInput() = default;
    // False at the end or on a failed read.
    virtual bool read(cv::Mat& frame) = 0;
    // 0 when the source does not tell.
    virtual double property(VideoProperty which) const = 0;
    // The frame the next read gives.
    virtual void seek(int frame) = 0;
};

// A video file, open for writing; destroying it finishes the file.
class VideoOutput {
public:
    virtual ~VideoOutput() = default;
    virtual void write(const cv::Mat& frame) = 0;
};

class VideoIo {
public:
    // Codecs are named by their four characters ("MJPG", "DIVX"); another length opens nothing.

    // A V4L2 device asked for frames of `codec` at width x height; null when it does not open.
    virtual std::unique_ptr<VideoInput> openCamera(const std::string& device, const std::string& codec, int width,
                                                   int height) const = 0;
    // A video file read through FFmpeg; null when it does not open.
    virtual std::unique_ptr<VideoInput> openFile(const std::string& path) const = 0;
    // A colour video file written through FFmpeg with `codec`; null when it can't be written.
    virtual std::unique_ptr<VideoOutput> createFile(const std::string& path, const std::string& codec,
                                                    double framesPerSecond, cv::Size size) const = 0;

protected:
    ~VideoIo() = default;
};

}  // namespace quarn::platform

// The module's one entry point; the version in its name changes with these classes.
#define QUARN_VIDEO_IO_ENTRY quarn_video_io_v1
extern "C" const quarn::platform::VideoIo* QUARN_VIDEO_IO_ENTRY();
