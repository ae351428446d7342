#pragma once
// What a video recorded from synthetic cameras holds, read back frame by frame.

#include "tests/support/synthetic_frames.h"

#include <opencv2/videoio.hpp>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace quarn::test {

struct Recording {
    int width = 0, height = 0, fourcc = 0, frames = 0, framesRead = 0;
    double rate = 0;
    bool indexRight = true, risingCounts = true, redOnTop = true;
    std::vector<long> numbers;  // the camera's number of each frame
};

// Reads `file` through OpenCV's `backend` (any that opens it by default); every
// frame should come from camera `cameraIndex`. Empty when the file does not open.
inline Recording readRecording(const std::filesystem::path& file, std::uint32_t cameraIndex,
                               int backend = cv::CAP_ANY) {
    Recording r;
    cv::VideoCapture video(file.string(), backend);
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
        r.numbers.push_back(number);
        previous = number;
    }
    return r;
}

}  // namespace quarn::test
