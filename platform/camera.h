#pragma once
// One camera as the camera kit drives it. Two kinds exist: a V4L2 device read
// through OpenCV, and the synthetic camera that tests and machines without a
// camera use. Frames are 8-bit BGR, rows top first, exactly the size the camera
// was started at.

#include "foundation/failure.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace quarn::platform {

// The two families of picture settings a camera offers, numbered as in the
// camera settings files: camera controls (0 pan, 1 tilt, 2 roll, 3 zoom,
// 4 exposure, 5 iris, 6 focus, 19 light correction) and picture controls
// (0 brightness, 1 contrast, 2 hue, 3 saturation, 4 sharpness, 5 gamma,
// 6 colour, 7 white balance, 8 backlight compensation, 9 gain).
enum class CameraPropertyGroup { CameraControl, VideoProcAmp };

// Flags of a property value: set by the camera itself, or by hand.
constexpr int kCameraPropertyAutomatic = 1;
constexpr int kCameraPropertyManual = 2;

// What a property read gives.
struct CameraProperty {
    int minimum = 0;
    int maximum = 0;
    int stepping = 1;
    int value = 0;
    int flags = kCameraPropertyManual;
    int defaultValue = 0;
    bool automaticAvailable = false;  // flags may be kCameraPropertyAutomatic
};

// The result of asking a camera for a frame newer than one already copied.
enum class FrameCopy { Copied, NoNewFrame, Gone };

class Camera {
public:
    virtual ~Camera() = default;

    virtual std::string name() const = 0;
    // False once the device has gone away (unplugged, or a synthetic camera told to vanish).
    virtual bool present() const = 0;

    // Starts delivering frames of exactly width x height. A failure (also
    // logged) names the device and its reason: gone, busy, another size
    // delivered, the video module missing.
    virtual KZ::file_result start(int width, int height) = 0;
    virtual bool isStarted() const = 0;
    virtual void stop() = 0;

    // Copies the newest frame when its number is above `after` into `bgr`
    // (width x height x 3 bytes of the started size) and sets `number` to it.
    // Frame numbers start at 1 after each start. Never waits.
    virtual FrameCopy copyFrameNewerThan(std::uint64_t after, unsigned char* bgr, std::uint64_t& number) = 0;
    // Returns once a frame numbered above `after` is there, the camera has
    // stopped or gone, or `timeout` has passed. The thread that makes the
    // frames wakes the waiter: nothing looks again and again.
    virtual void waitForFrameNewerThan(std::uint64_t after, std::chrono::milliseconds timeout) = 0;

    // Nothing when the camera has no such property.
    virtual std::optional<CameraProperty> readProperty(CameraPropertyGroup group, int number) = 0;
    // True when the camera took the value; flags kCameraPropertyAutomatic hands
    // the property to the camera, kCameraPropertyManual sets the value.
    virtual bool writeProperty(CameraPropertyGroup group, int number, int value, int flags) = 0;
};

}  // namespace quarn::platform
