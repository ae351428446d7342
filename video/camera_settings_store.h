#pragma once
// Keeps each camera's picture settings from one use to the next: stores what the
// camera reports into camera one's or camera two's settings file when streaming
// stops, and writes the stored values back once it streams again, reading each
// one back and trying a value up to five times before it gives up on it.

#include <QString>

namespace quarn {

namespace platform {
class CameraKit;
}

class CameraSettingsStore {
public:
    // The files "camera1.config" and "camera2.config" lie in `folder`.
    explicit CameraSettingsStore(QString folder);

    QString filePath(bool cameraOne) const;

    // Replaces camera one's (or two's) file with the settings device `device`,
    // listed as `name`, reports. A device that is not set up is not read (it
    // would give its idle settings, not the fitter's), and one that reports no
    // setting leaves the file as it was.
    void store(platform::CameraKit& kit, int device, const QString& name, bool cameraOne) const;

    // Writes back the settings stored for `name`, preferring the camera's own
    // file when both name it. False when neither file names the camera or the
    // device is not set up: the caller tries again later.
    bool restore(platform::CameraKit& kit, int device, const QString& name, bool cameraOne) const;

private:
    QString folder_;
};

}  // namespace quarn
