/*
 * Wraps the video module's input and output objects, one file each, loading the module on every
 * open and failing quietly without it. Each wrapper keeps the canonical path of its file, so holds
 * matches any spelling of that path. Reads from a closed wrapper give 0 or false instead of
 * touching a null object.
 */
#include "video/video_files.h"

#include "platform/video_module.h"

#include <QDebug>
#include <QFileInfo>

namespace quarn {
namespace {

QString canonical(const QString& path) {
    const QString resolved = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist yet, as a recording target may
    // not; the absolute path stands in so comparisons still work.
    return resolved.isEmpty() ? QFileInfo(path).absoluteFilePath() : resolved;
}

// The module's video input and output; null (logged with the reason) without it.
const platform::VideoIo* videoIo() {
    const platform::VideoModule module = platform::loadVideoModule();
    if (!module.io) qWarning().noquote() << module.problem;
    return module.io;
}

}  // namespace

bool PlaybackFile::open(const QString& path) {
    // Releasing first means a failed open leaves nothing open and no remembered path.
    release();
    const platform::VideoIo* io = videoIo();
    if (!io) return false;
    capture_ = io->openFile(path.toStdString());
    if (!capture_) return false;
    path_ = canonical(path);
    return true;
}

void PlaybackFile::release() {
    capture_.reset();
    path_.clear();
}

bool PlaybackFile::holds(const QString& path) const {
    return capture_ && canonical(path) == path_;
}

double PlaybackFile::property(platform::VideoProperty which) const {
    return capture_ ? capture_->property(which) : 0.0;
}

double PlaybackFile::position() const {
    return property(platform::VideoProperty::Position);
}

double PlaybackFile::frameCount() const {
    return property(platform::VideoProperty::FrameCount);
}

double PlaybackFile::frameRate() const {
    return property(platform::VideoProperty::FrameRate);
}

int PlaybackFile::width() const {
    return static_cast<int>(property(platform::VideoProperty::Width));
}

int PlaybackFile::height() const {
    return static_cast<int>(property(platform::VideoProperty::Height));
}

void PlaybackFile::seek(int frame) {
    if (capture_) capture_->seek(frame);
}

bool PlaybackFile::read(cv::Mat& frame) {
    // A reported success that leaves an empty frame also counts as no frame.
    return capture_ && capture_->read(frame) && !frame.empty();
}

bool RecordingFile::open(const QString& path, double framesPerSecond, cv::Size size) {
    release();
    // A zero or negative size is refused before the module is even loaded.
    if (size.width <= 0 || size.height <= 0) return false;
    const platform::VideoIo* io = videoIo();
    if (!io) return false;
    writer_ = io->createFile(path.toStdString(), "DIVX", framesPerSecond, size);
    if (!writer_) return false;
    path_ = canonical(path);
    size_ = size;
    return true;
}

void RecordingFile::write(const cv::Mat& frame) {
    // Only 8-bit three-channel frames of the opened size reach the writer: a file opened at
    // 640x480 skips a 320x240 frame or a grey one.
    if (writer_ && frame.size() == size_ && frame.type() == CV_8UC3) writer_->write(frame);
}

void RecordingFile::release() {
    writer_.reset();
    path_.clear();
}

bool RecordingFile::holds(const QString& path) const {
    return writer_ && canonical(path) == path_;
}

}  // namespace quarn
