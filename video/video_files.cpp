#include "video/video_files.h"

#include <QFileInfo>

namespace quarn {
namespace {

QString canonical(const QString& path) {
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? QFileInfo(path).absoluteFilePath() : resolved;
}

}  // namespace

bool PlaybackFile::open(const QString& path) {
    release();
    // FFmpeg reads and writes the AVI files; no other backend is tried.
    if (!capture_.open(path.toStdString(), cv::CAP_FFMPEG)) return false;
    path_ = canonical(path);
    return true;
}

void PlaybackFile::release() {
    if (capture_.isOpened()) capture_.release();
    path_.clear();
}

bool PlaybackFile::holds(const QString& path) const {
    return capture_.isOpened() && canonical(path) == path_;
}

double PlaybackFile::property(int id) const {
    return capture_.isOpened() ? capture_.get(id) : 0.0;
}

double PlaybackFile::position() const {
    return property(cv::CAP_PROP_POS_FRAMES);
}

double PlaybackFile::frameCount() const {
    return property(cv::CAP_PROP_FRAME_COUNT);
}

double PlaybackFile::frameRate() const {
    return property(cv::CAP_PROP_FPS);
}

int PlaybackFile::width() const {
    return static_cast<int>(property(cv::CAP_PROP_FRAME_WIDTH));
}

int PlaybackFile::height() const {
    return static_cast<int>(property(cv::CAP_PROP_FRAME_HEIGHT));
}

void PlaybackFile::seek(int frame) {
    if (capture_.isOpened()) capture_.set(cv::CAP_PROP_POS_FRAMES, frame);
}

bool PlaybackFile::read(cv::Mat& frame) {
    return capture_.isOpened() && capture_.read(frame) && !frame.empty();
}

bool RecordingFile::open(const QString& path, double framesPerSecond, cv::Size size) {
    release();
    if (size.width <= 0 || size.height <= 0) return false;
    if (!writer_.open(path.toStdString(), cv::CAP_FFMPEG, cv::VideoWriter::fourcc('D', 'I', 'V', 'X'), framesPerSecond,
                      size, true))
        return false;
    path_ = canonical(path);
    size_ = size;
    return true;
}

void RecordingFile::write(const cv::Mat& frame) {
    if (writer_.isOpened() && frame.size() == size_ && frame.type() == CV_8UC3) writer_.write(frame);
}

void RecordingFile::release() {
    if (writer_.isOpened()) writer_.release();
    path_.clear();
}

bool RecordingFile::holds(const QString& path) const {
    return writer_.isOpened() && canonical(path) == path_;
}

}  // namespace quarn
