/*
 * A camera that draws its own frames for tests. Each picture is red on top and blue below, with
 * rows of white and black blocks that give the frame count and the camera index. A drawing thread
 * adds a frame each period, unless alwaysHoldNewFrame is set; in that case each copy draws its own
 * frame. One mutex guards all state. fresh_ wakes frame waiters, wake_ stops the thread, and
 * copyWaits_ lets a test wait until a copier sleeps. acceptOnlySizes, stallAfter, vanish and
 * alwaysHoldNewFrame change how start, copies and property calls answer.
 */
#include "platform/synthetic_camera.h"

#include <QDebug>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

namespace quarn::platform {
namespace {

using Group = CameraPropertyGroup;

// The rectangle is clipped to the frame, and a negative origin is clamped to 0. The frame is BGR,
// with rows of exactly width * 3 bytes.
void fillRect(std::vector<unsigned char>& frame, int width, int height, int x0, int y0, int w, int h,
              const unsigned char bgr[3]) {
    const int x1 = std::min(width, x0 + w);
    const int y1 = std::min(height, y0 + h);
    for (int y = std::max(0, y0); y < y1; ++y) {
        unsigned char* row = frame.data() + (static_cast<std::size_t>(y) * width) * 3;
        for (int x = std::max(0, x0); x < x1; ++x) std::memcpy(row + x * 3, bgr, 3);
    }
}

// Draws the most significant bit first, at the left. For value 5 with 3 bits, the blocks at x 0,
// one block and two blocks are white, black and white.
void drawBits(std::vector<unsigned char>& frame, int width, int height, int y, std::uint64_t value, int bits) {
    static const unsigned char white[3] = {255, 255, 255};
    static const unsigned char black[3] = {0, 0, 0};
    for (int i = 0; i < bits; ++i) {
        const bool set = (value >> (bits - 1 - i)) & 1u;
        fillRect(frame, width, height, i * kSyntheticBlockSize, y, kSyntheticBlockSize, kSyntheticBlockSize,
                 set ? white : black);
    }
}

CameraProperty range(int minimum, int maximum, int stepping, int defaultValue, bool automaticAvailable) {
    CameraProperty p;
    p.minimum = minimum;
    p.maximum = maximum;
    p.stepping = stepping;
    p.value = defaultValue;
    p.defaultValue = defaultValue;
    // Automatic is the starting mode only where it is available.
    p.flags = automaticAvailable ? kCameraPropertyAutomatic : kCameraPropertyManual;
    p.automaticAvailable = automaticAvailable;
    return p;
}

}  // namespace

// The last field of each entry marks a control that refuses every write.
SyntheticCamera::SyntheticCamera(std::string name, int index)
    : name_(std::move(name)),
      index_(index),
      controls_{
          {Group::CameraControl, 0, range(-10, 10, 1, 0, false), true},  // pan: refuses every value
          {Group::CameraControl, 3, range(100, 500, 1, 100, false), false},
          {Group::CameraControl, 4, range(3, 2047, 1, 250, true), false},
          {Group::CameraControl, 6, range(0, 250, 5, 0, true), false},
          {Group::VideoProcAmp, 0, range(0, 255, 1, 128, false), false},
          {Group::VideoProcAmp, 1, range(0, 255, 1, 128, false), false},
          {Group::VideoProcAmp, 7, range(2000, 6500, 1, 4000, true), false},
          {Group::VideoProcAmp, 9, range(0, 255, 1, 0, false), false},
      } {}

SyntheticCamera::~SyntheticCamera() {
    stop();
}

KZ::file_result SyntheticCamera::start(int width, int height) {
    // Stopping first joins any earlier drawing thread before the frame size and buffer change.
    stop();
    std::unique_lock<std::mutex> lock(mutex_);
    const bool sizeTaken =
        width > 0 && height > 0 &&
        (sizes_.empty() || std::find(sizes_.begin(), sizes_.end(), std::make_pair(width, height)) != sizes_.end());
    if (vanished_ || !sizeTaken) {
        const KZ::file_result failure = KZ::file_result::failed(
            name_, "start",
            vanished_ ? "the camera is gone"
                      : "the camera does not offer " + std::to_string(width) + "x" + std::to_string(height));
        qWarning().noquote() << "SyntheticCamera::start:" << QString::fromStdString(failure.text());
        return failure;
    }
    width_ = width;
    height_ = height;
    frame_.assign(static_cast<std::size_t>(width) * height * 3, 0);
    static const unsigned char red[3] = {0, 0, 255};
    static const unsigned char blue[3] = {255, 0, 0};
    // With an odd height such as 5, rows 0 and 1 are red and rows 2 to 4 are blue.
    fillRect(frame_, width, height, 0, 0, width, height / 2, red);
    fillRect(frame_, width, height, 0, height / 2, width, height - height / 2, blue);
    frames_ = 0;
    started_ = true;
    stopping_ = false;
    // No drawing thread runs in this mode: each copy draws its own frame.
    if (alwaysNew_) return {};
    thread_ = std::thread([this] { run(); });
    return {};
}

bool SyntheticCamera::isStarted() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return started_;
}

void SyntheticCamera::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        started_ = false;
    }
    wake_.notify_all();
    fresh_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void SyntheticCamera::run() {
    // The period is a whole number of microseconds. Adding it to next gives a fixed cadence, so
    // the time spent drawing does not make the frames drift.
    const auto period = std::chrono::microseconds(1000000 / kSyntheticFramesPerSecond);
    auto next = std::chrono::steady_clock::now() + period;
    std::unique_lock<std::mutex> lock(mutex_);
    // This returns false when the time is up, and true once stopping_ is set.
    while (!wake_.wait_until(lock, next, [this] { return stopping_; })) {
        next += period;
        // A stalled camera keeps ticking but draws nothing, so stop still ends the thread
        // promptly.
        if (stallAfter_ >= 0 && frames_ >= static_cast<std::uint64_t>(stallAfter_)) continue;
        drawFrameLocked(frames_);
    }
}

// Draws picture `frameNumber` over the last one (only the blocks change).
void SyntheticCamera::drawFrameLocked(std::uint64_t frameNumber) {
    // Only the block rows are redrawn, and the colored halves stay as start painted them. Frame 0
    // shows 0 in its blocks but leaves frames_ at 1.
    drawBits(frame_, width_, height_, kSyntheticCountRowY, frameNumber, kSyntheticCountBlocks);
    drawBits(frame_, width_, height_, kSyntheticIndexRowY, static_cast<std::uint64_t>(index_), kSyntheticIndexBlocks);
    frames_ = frameNumber + 1;
    fresh_.notify_all();
}

FrameCopy SyntheticCamera::copyFrameNewerThan(std::uint64_t after, unsigned char* bgr, std::uint64_t& number) {
    if (vanished_) return FrameCopy::Gone;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!started_) return FrameCopy::Gone;
    if (alwaysNew_) drawFrameLocked(frames_);
    // A copy is made only when a frame newer than `after` exists. bgr must hold width * height * 3
    // bytes, and number receives the frame count.
    if (frames_ <= after || frames_ == 0) return FrameCopy::NoNewFrame;
    std::memcpy(bgr, frame_.data(), frame_.size());
    number = frames_;
    return FrameCopy::Copied;
}

void SyntheticCamera::waitForFrameNewerThan(std::uint64_t after, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The copier counts itself before it sleeps, so waitUntilACopyWaits can tell a test that a
    // copier is blocked here.
    ++waitingCopies_;
    copyWaits_.notify_all();
    // The wait also ends on stop, vanish or alwaysHoldNewFrame, so no copier sleeps through the
    // whole timeout for a frame that will never come.
    fresh_.wait_for(lock, timeout, [&] { return frames_ > after || alwaysNew_ || !started_ || vanished_; });
    --waitingCopies_;
}

bool SyntheticCamera::waitUntilACopyWaits(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    return copyWaits_.wait_for(lock, timeout, [this] { return waitingCopies_ > 0; });
}

// Searches the controls linearly by group and number, and gives nullptr for an unknown pair. The
// caller must hold mutex_.
SyntheticCamera::Control* SyntheticCamera::control(CameraPropertyGroup group, int number) {
    for (Control& c : controls_)
        if (c.group == group && c.number == number) return &c;
    return nullptr;
}

std::optional<CameraProperty> SyntheticCamera::readProperty(CameraPropertyGroup group, int number) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Control* c = control(group, number);
    if (!c || vanished_) return std::nullopt;
    return c->state;
}

bool SyntheticCamera::writeProperty(CameraPropertyGroup group, int number, int value, int flags) {
    std::lock_guard<std::mutex> lock(mutex_);
    Control* c = control(group, number);
    if (!c || vanished_ || c->refusesEveryValue) return false;
    CameraProperty& p = c->state;
    // Switching to automatic keeps the stored value.
    if (flags == kCameraPropertyAutomatic && p.automaticAvailable) {
        p.flags = flags;
        return true;
    }
    // Automatic on a control without it also ends up here and is refused. On a 3..2047 control,
    // 5000 in manual mode gives false, and 250 gives true.
    if (flags != kCameraPropertyManual || value < p.minimum || value > p.maximum) return false;
    p.value = value;
    p.flags = flags;
    return true;
}

void SyntheticCamera::acceptOnlySizes(std::vector<std::pair<int, int>> sizes) {
    std::lock_guard<std::mutex> lock(mutex_);
    sizes_ = std::move(sizes);
}

void SyntheticCamera::stallAfter(int frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    stallAfter_ = frames;
}

// After this, start, copies and property calls fail, while a running drawing thread goes on until
// stop.
void SyntheticCamera::vanish() {
    {
        std::lock_guard<std::mutex> lock(mutex_);  // a waiter between its test and its sleep still wakes
        vanished_ = true;
    }
    fresh_.notify_all();
}

void SyntheticCamera::alwaysHoldNewFrame() {
    std::lock_guard<std::mutex> lock(mutex_);
    alwaysNew_ = true;
}

}  // namespace quarn::platform
