#pragma once
// The cameras of one video page: lists them, sets them up at a size, copies
// their newest frames and reads and writes their picture settings. Devices are
// numbered by their place in the last listing. Destroying the kit stops every
// device it set up. Its operations may be called from several threads.

#include "platform/camera.h"
#include "platform/camera_list.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quarn::platform {

// How long a camera may go without a new frame before a copy gives up.
constexpr std::chrono::milliseconds kFrameWait{1000};

// Copies a frame of `camera` newer than `lastCopied` into `bgr` (the started
// size) and moves `lastCopied` on, waiting up to `wait` for the camera's
// thread to make one. False when the camera has gone or stopped (at once) or
// made nothing new in that time.
bool copyNewerFrame(Camera& camera, std::uint64_t& lastCopied, unsigned char* bgr,
                    std::chrono::milliseconds wait = kFrameWait);

class CameraKit {
public:
    using Catalog = std::function<std::vector<CameraEntry>()>;

    // The catalog says which cameras exist; by default QUARN_CAMERAS or the V4L2 scan.
    explicit CameraKit(Catalog catalog = systemCameras);
    ~CameraKit();
    CameraKit(const CameraKit&) = delete;
    CameraKit& operator=(const CameraKit&) = delete;

    // Lists the cameras again and returns how many there are (at most kMaxCameras).
    // A camera stays the same object, set up or not, for as long as it is listed;
    // one that has gone is stopped.
    int listDevices();
    // The count of the last listing.
    int deviceCount() const;
    // Empty beyond the listing.
    std::string deviceName(int index) const;

    // Success when the device now delivers frames of exactly width x height;
    // otherwise the device's own reason, or that nothing is listed at `index`.
    KZ::file_result setupDevice(int index, int width, int height);
    bool isDeviceSetup(int index) const;
    void stopDevice(int index);

    // Copies a frame newer than the last one copied into `bgr` (width x height x 3
    // bytes, BGR, rows top first), waiting at most one second. False when the
    // device is not set up at exactly that size, has gone
    // (at once) or delivered nothing new in that second.
    bool copyLatestFrame(int index, unsigned char* bgr, int width, int height);

    std::optional<CameraProperty> readProperty(int index, CameraPropertyGroup group, int number);
    bool writeProperty(int index, CameraPropertyGroup group, int number, int value, int flags);

    // The listed camera at `index`; null beyond the listing.
    std::shared_ptr<Camera> camera(int index) const;

private:
    struct Device {
        std::shared_ptr<Camera> camera;
        std::uint64_t lastCopied = 0;
        int width = 0;  // the set-up size
        int height = 0;
    };

    Device* listedDevice(int index) const;

    Catalog catalog_;
    mutable std::mutex mutex_;  // guards the listing and each device's record, not the waits
    std::map<std::string, Device> known_;  // every camera made, by its entry's key
    std::vector<Device*> listed_;
};

}  // namespace quarn::platform
