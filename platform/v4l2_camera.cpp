/*
 * Starts a V4L2 device through the video module and keeps a thread reading its frames. The thread
 * holds only the newest frame under mutex_ and counts frames in frames_. Copies and waits compare
 * a caller's last frame number with frames_. fresh_ wakes waiters on a new frame, a stop, or the
 * device's disappearance (gone_). Property reads and writes bypass the capture: each opens the
 * device path anew and maps a property group and number to V4L2 controls through kControls.
 */
#include "platform/v4l2_camera.h"

#include "platform/video_module.h"

#include <QString>
#include <QDebug>

#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

namespace quarn::platform {
namespace {

// A property number and the V4L2 control of the same meaning, with the control
// that hands it to the camera when there is one.
struct ControlMap {
    CameraPropertyGroup group;
    int number;
    // The V4L2 control that holds the property's value.
    std::uint32_t id;
    // 0 when the control has no automatic counterpart; each use tests it as false before querying.
    std::uint32_t automaticId;
};

// Numbers absent here, such as CameraControl 2 or VideoProcAmp 6, find no control, so reading
// gives nullopt and writing fails.
constexpr ControlMap kControls[] = {
    {CameraPropertyGroup::CameraControl, 0, V4L2_CID_PAN_ABSOLUTE, 0},
    {CameraPropertyGroup::CameraControl, 1, V4L2_CID_TILT_ABSOLUTE, 0},
    {CameraPropertyGroup::CameraControl, 3, V4L2_CID_ZOOM_ABSOLUTE, 0},
    {CameraPropertyGroup::CameraControl, 4, V4L2_CID_EXPOSURE_ABSOLUTE, V4L2_CID_EXPOSURE_AUTO},
    {CameraPropertyGroup::CameraControl, 5, V4L2_CID_IRIS_ABSOLUTE, 0},
    {CameraPropertyGroup::CameraControl, 6, V4L2_CID_FOCUS_ABSOLUTE, V4L2_CID_FOCUS_AUTO},
    {CameraPropertyGroup::VideoProcAmp, 0, V4L2_CID_BRIGHTNESS, 0},
    {CameraPropertyGroup::VideoProcAmp, 1, V4L2_CID_CONTRAST, 0},
    {CameraPropertyGroup::VideoProcAmp, 2, V4L2_CID_HUE, V4L2_CID_HUE_AUTO},
    {CameraPropertyGroup::VideoProcAmp, 3, V4L2_CID_SATURATION, 0},
    {CameraPropertyGroup::VideoProcAmp, 4, V4L2_CID_SHARPNESS, 0},
    {CameraPropertyGroup::VideoProcAmp, 5, V4L2_CID_GAMMA, 0},
    {CameraPropertyGroup::VideoProcAmp, 7, V4L2_CID_WHITE_BALANCE_TEMPERATURE, V4L2_CID_AUTO_WHITE_BALANCE},
    {CameraPropertyGroup::VideoProcAmp, 8, V4L2_CID_BACKLIGHT_COMPENSATION, 0},
    {CameraPropertyGroup::VideoProcAmp, 9, V4L2_CID_GAIN, V4L2_CID_AUTOGAIN},
};

// A linear search that returns the first entry matching both group and number, or null.
const ControlMap* controlFor(CameraPropertyGroup group, int number) {
    for (const ControlMap& c : kControls)
        if (c.group == group && c.number == number) return &c;
    return nullptr;
}

// An open descriptor of the device for control calls, closed on scope exit.
class ControlHandle {
public:
    // A failed open leaves fd_ negative; ok() reports it and the destructor then closes nothing.
    explicit ControlHandle(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC)) {}
    ~ControlHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    ControlHandle(const ControlHandle&) = delete;
    ControlHandle& operator=(const ControlHandle&) = delete;

    bool ok() const { return fd_ >= 0; }
    // out is cleared before the call so no stale field survives; a control the driver marks
    // disabled counts as absent.
    bool query(std::uint32_t id, v4l2_queryctrl& out) const {
        out = {};
        out.id = id;
        return ::ioctl(fd_, VIDIOC_QUERYCTRL, &out) == 0 && !(out.flags & V4L2_CTRL_FLAG_DISABLED);
    }
    bool get(std::uint32_t id, int& value) const {
        v4l2_control c{id, 0};
        if (::ioctl(fd_, VIDIOC_G_CTRL, &c) != 0) return false;
        value = c.value;
        return true;
    }
    bool set(std::uint32_t id, int value) const {
        v4l2_control c{id, value};
        return ::ioctl(fd_, VIDIOC_S_CTRL, &c) == 0;
    }

private:
    int fd_;
};

// The exposure's automatic control is a menu; the others are switches.
bool isAutomatic(std::uint32_t automaticId, int value) {
    // For exposure, V4L2_EXPOSURE_MANUAL reads as manual and any other menu entry as automatic;
    // for the switches, 0 is manual and 1 is automatic.
    return automaticId == V4L2_CID_EXPOSURE_AUTO ? value != V4L2_EXPOSURE_MANUAL : value != 0;
}

// Exposure's automatic mode is switched on by trying aperture priority first and falling back to
// full auto when the device refuses it.
bool setAutomatic(const ControlHandle& device, std::uint32_t automaticId, bool on) {
    if (automaticId != V4L2_CID_EXPOSURE_AUTO) return device.set(automaticId, on ? 1 : 0);
    if (!on) return device.set(automaticId, V4L2_EXPOSURE_MANUAL);
    // Webcams mostly offer aperture priority as their automatic mode.
    return device.set(automaticId, V4L2_EXPOSURE_APERTURE_PRIORITY) || device.set(automaticId, V4L2_EXPOSURE_AUTO);
}

}  // namespace

V4l2Camera::V4l2Camera(std::string path, std::string name) : path_(std::move(path)), name_(std::move(name)) {}

V4l2Camera::~V4l2Camera() {
    stop();
}

bool V4l2Camera::present() const {
    std::error_code error;
    return !gone_ && std::filesystem::exists(path_, error);
}

KZ::file_result V4l2Camera::start(int width, int height) {
    // Stopping first joins any running thread and releases the old capture, so start may be called
    // again on a started camera.
    stop();
    gone_ = false;
    const auto failed = [this](std::string reason) {
        const KZ::file_result failure = KZ::file_result::failed(path_, "start", std::move(reason));
        qWarning().noquote() << "V4l2Camera::start:" << QString::fromStdString(failure.text());
        return failure;
    };
    const VideoModule module = loadVideoModule();
    // Without the module, no device opens; the module's own problem text becomes the reason.
    if (!module.io) return failed(module.problem.toStdString());
    // OpenCV hides why a device does not open; ask the system first.
    const int fd = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    // EACCES gets a hint about group membership; other errors give only the system's reason.
    if (fd < 0) {
        const int error = errno;
        return failed(KZ::system_reason(error) + (error == EACCES ? " (the user needs the group \"video\")" : ""));
    }
    ::close(fd);
    // The device is asked for MJPG at the requested size but may deliver another size, so the
    // first frame is checked below.
    capture_ = module.io->openCamera(path_, "MJPG", width, height);
    if (!capture_) return failed("the device does not capture (in use elsewhere?)");
    cv::Mat first;
    const auto size = [](int w, int h) { return std::to_string(w) + "x" + std::to_string(h); };
    std::string problem;
    // The first frame must match exactly. For example, asking for 1920x1080 and getting 1280x720
    // fails with "delivered 1280x720 instead of 1920x1080", and the capture is released.
    if (!capture_->read(first))
        problem = "delivered no picture";
    else if (first.cols != width || first.rows != height)
        problem = "delivered " + size(first.cols, first.rows) + " instead of " + size(width, height);
    else if (first.type() != CV_8UC3)
        problem = "delivered pictures that are not 8-bit colour";
    if (!problem.empty()) {
        capture_.reset();
        return failed(problem);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        newest_ = first;
        // The checked first frame counts as frame 1, so a copy with after = 0 receives it at once.
        frames_ = 1;
        width_ = width;
        height_ = height;
    }
    // running_ is set before the thread starts, so run's loop does not end at once.
    running_ = true;
    thread_ = std::thread([this] { run(); });
    return {};
}

bool V4l2Camera::isStarted() const {
    return running_;
}

void V4l2Camera::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // running_ is cleared under the mutex so a waiter cannot test its predicate between the
        // store and the notify and then sleep through it.
        running_ = false;
    }
    fresh_.notify_all();
    if (thread_.joinable()) thread_.join();
    // The capture is released only after the join, because the thread reads through capture_.
    capture_.reset();
}

void V4l2Camera::run() {
    cv::Mat frame;
    while (running_) {
        // Any failed read or mismatched frame leads to a check of the device path. If it is gone,
        // the thread marks gone_, wakes waiters and ends; otherwise it tries again after 10 ms.
        if (!capture_->read(frame) || frame.cols != width_ || frame.rows != height_ || frame.type() != CV_8UC3) {
            if (!present()) {
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    gone_ = true;
                }
                fresh_.notify_all();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));  // a bad frame: try again, without spinning
            continue;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            std::swap(newest_, frame);  // the old buffer is read into next
            ++frames_;
        }
        fresh_.notify_all();
    }
}

void V4l2Camera::waitForFrameNewerThan(std::uint64_t after, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Returns on a newer frame, a stop, the device's end or the timeout, and tells none of them
    // apart; a following copy finds out which.
    fresh_.wait_for(lock, timeout, [&] { return frames_ > after || !running_ || gone_; });
}

FrameCopy V4l2Camera::copyFrameNewerThan(std::uint64_t after, unsigned char* bgr, std::uint64_t& number) {
    // A stopped or vanished camera answers Gone at once, without waiting or taking the lock.
    if (!running_ || !present()) return FrameCopy::Gone;
    std::lock_guard<std::mutex> lock(mutex_);
    if (frames_ <= after) return FrameCopy::NoNewFrame;
    // bgr must hold width_ * height_ * 3 bytes, e.g. 640x480 needs 1920 bytes a row and 921600 in
    // all. Rows are copied one by one through ptr(y), so padding between rows of newest_ is
    // skipped.
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 3;
    for (int y = 0; y < height_; ++y) std::memcpy(bgr + y * rowBytes, newest_.ptr(y), rowBytes);
    // The caller passes this number back as `after`, so the same frame is never copied twice.
    number = frames_;
    return FrameCopy::Copied;
}

std::optional<CameraProperty> V4l2Camera::readProperty(CameraPropertyGroup group, int number) {
    const ControlMap* map = controlFor(group, number);
    if (!map) return std::nullopt;
    ControlHandle device(path_);
    v4l2_queryctrl query;
    CameraProperty property;
    // Returns nullopt when the device does not open or the control is missing, disabled or
    // unreadable.
    if (!device.ok() || !device.query(map->id, query) || !device.get(map->id, property.value)) return std::nullopt;
    property.minimum = query.minimum;
    property.maximum = query.maximum;
    property.stepping = query.step;
    property.defaultValue = query.default_value;
    v4l2_queryctrl automatic;
    int automaticValue = 0;
    // Automatic is offered only when the automatic control exists and reads; flags say automatic
    // only when it is also on.
    property.automaticAvailable =
        map->automaticId && device.query(map->automaticId, automatic) && device.get(map->automaticId, automaticValue);
    property.flags = property.automaticAvailable && isAutomatic(map->automaticId, automaticValue)
                         ? kCameraPropertyAutomatic
                         : kCameraPropertyManual;
    return property;
}

bool V4l2Camera::writeProperty(CameraPropertyGroup group, int number, int value, int flags) {
    const ControlMap* map = controlFor(group, number);
    // flags must equal exactly one of the two modes; any other value, or an unmapped property,
    // writes nothing.
    if (!map || (flags != kCameraPropertyAutomatic && flags != kCameraPropertyManual)) return false;
    ControlHandle device(path_);
    if (!device.ok()) return false;
    v4l2_queryctrl automatic;
    const bool hasAutomatic = map->automaticId && device.query(map->automaticId, automatic);
    // In automatic mode only the automatic control is switched on and value is ignored.
    if (flags == kCameraPropertyAutomatic) return hasAutomatic && setAutomatic(device, map->automaticId, true);
    // The automatic mode is switched off before the value is written; if that fails, the value is
    // not written.
    if (hasAutomatic && !setAutomatic(device, map->automaticId, false)) return false;
    return device.set(map->id, value);
}

}  // namespace quarn::platform
