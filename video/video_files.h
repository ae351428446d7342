#pragma once
// The video files of the video page: one file open for playback, and one being
// recorded. Each remembers which file it holds, so that the page keeps the work
// files it still has open. Both go through the video module: without it no
// file opens.

#include "platform/video_io.h"

#include <QString>

#include <opencv2/core.hpp>

#include <memory>

namespace quarn {

class PlaybackFile {
public:
    bool open(const QString& path);
    void release();
    bool isOpened() const { return capture_ != nullptr; }
    // True while open on the file at `path`.
    bool holds(const QString& path) const;

    // The properties of the file; 0 when it is not open.
    double position() const;
    double frameCount() const;
    double frameRate() const;
    int width() const;
    int height() const;

    void seek(int frame);
    // False at the end, on a read failure or when not open.
    bool read(cv::Mat& frame);

private:
    double property(platform::VideoProperty which) const;

    std::unique_ptr<platform::VideoInput> capture_;
    QString path_;
};

// Written as AVI with the codec "DIVX", in colour.
class RecordingFile {
public:
    // False (and nothing open) when the file cannot be written or the size is empty.
    bool open(const QString& path, double framesPerSecond, cv::Size size);
    // Writes a frame of the size the file was opened with; other frames are left out.
    void write(const cv::Mat& frame);
    void release();
    bool isOpened() const { return writer_ != nullptr; }
    bool holds(const QString& path) const;

private:
    std::unique_ptr<platform::VideoOutput> writer_;
    QString path_;
    cv::Size size_;
};

}  // namespace quarn
