/*
 * Saves a camera's camera-control and video-proc-amp property values into one of two settings
 * files in a folder, and writes them back later. store reads every property number of both groups
 * from the device and, when any read succeeds, replaces the whole file with a fresh record.
 * restore reads both files and picks the one whose camera name matches, preferring the camera's
 * own file. It then runs the two entries of kPasses in order over that record. Each pass writes a
 * stored value and reads it back, trying again until it reads back or one try counter, shared by
 * both passes, reaches kMaxTries.
 */
#include "video/camera_settings_store.h"

#include "core/records/record_io.h"
#include "foundation/failure.h"
#include "platform/camera_kit.h"
#include "video/camera_settings_serializer.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <utility>

namespace quarn {
namespace {

using Group = platform::CameraPropertyGroup;

// A setting is written at most this many times: tries goes from 0 to 4 through five failed
// read-backs, and once it has reached 5 the next round resets it to 0 and skips the setting.
constexpr int kMaxTries = 5;
// Highest property numbers read and restored, both inclusive: camera-control numbers 0 to 19 and
// video-proc-amp numbers 0 to 10.
constexpr int kCameraControlLast = 19;
constexpr int kVideoProcAmpLast = 10;
constexpr int kRoll = 2;
constexpr int kIris = 5;
constexpr int kWhiteBalance = 7;
constexpr int kAutomaticAndManual = 3;
// Put into a failed camera-control reading, value and flags alike, so the log shows that the read
// failed.
constexpr int kUnread = -999;

// One of the two restoring passes: which settings it writes and how it reports.
struct RestorePass {
    Group group;
    // Highest property number the pass visits, inclusive.
    int last;
    // Log prefixes, in order: for each setting tried, for a write the camera refuses, for a value
    // that does not read back, and before the try count.
    const char* setting;
    const char* refused;
    const char* failed;
    const char* tries;
    bool forgetsFailedRead;  // a failed read shows -999, else the reading before it
    // True for a setting number, with its stored flags, that the pass leaves unwritten.
    bool (*skips)(int number, int flags);
};

// The camera-control pass runs first, so its settings are written before the video-proc-amp ones.
const RestorePass kPasses[] = {
    {Group::CameraControl, kCameraControlLast, "Setting camera setting ", "Failed to set camera value ",
     "Failed to set Camera setting ", "Times tried: ", true,
     // Roll and iris are never written back.
     [](int number, int) { return number == kRoll || number == kIris; }},
    {Group::VideoProcAmp, kVideoProcAmpLast, "Setting filter ", "Failed to set filter value ",
     "Failed to set Filter setting ", "Try times count: ", false,
     // White balance that the camera both sets itself and takes by hand stays the camera's.
     [](int number, int flags) { return number == kWhiteBalance && flags == kAutomaticAndManual; }},
};

// Routes to the record's getter for the pass's group; a false result means nothing is stored for
// that number, and the pass moves on to the next one.
bool storedValue(const CameraSettingsSerializer& record, Group group, int number, int& value, int& flags) {
    return group == Group::CameraControl ? record.cameraControlValue(number, value, flags)
                                         : record.videoProcAmpValue(number, value, flags);
}

void log(const QString& line) {
    qDebug().noquote() << line;
}

// A successful read replaces all of `into`. A failed one marks it kUnread only in the
// camera-control pass; in the video-proc-amp pass it keeps what it held, which may be an earlier
// setting's reading because restorePass reuses its two readings across numbers.
void read(platform::CameraKit& kit, int device, const RestorePass& pass, int number, platform::CameraProperty& into) {
    if (const auto property = kit.readProperty(device, pass.group, number)) {
        into = *property;
    } else if (pass.forgetsFailedRead) {
        into.value = kUnread;
        into.flags = kUnread;
    }
}

// Writes each stored setting of one pass, trying a value that does not read back
// up to kMaxTries times. `tries` runs on from one pass into the next.
void restorePass(platform::CameraKit& kit, int device, const CameraSettingsSerializer& record, const RestorePass& pass,
                 int& tries) {
    // Declared once for the whole pass, so a reading carries over from one setting number to the
    // next.
    platform::CameraProperty before;
    platform::CameraProperty after;
    for (int number = 0; number <= pass.last; ++number) {
        while (true) {
            if (tries >= kMaxTries) {
                tries = 0;
                log(QStringLiteral("Skipping the %1 setting").arg(number));
                break;
            }
            int value = 0;
            int flags = 0;
            // A missing setting, a stored flag of 0, or one the pass skips ends this number with
            // no write and leaves tries unchanged.
            if (!storedValue(record, pass.group, number, value, flags) || flags == 0 || pass.skips(number, flags))
                break;
            log(QStringLiteral("%1%2 to %3 with flag %4")
                    .arg(QLatin1String(pass.setting))
                    .arg(number)
                    .arg(value)
                    .arg(flags));
            read(kit, device, pass, number, before);
            // A refused write is only logged; reading the setting back decides whether it took.
            if (!kit.writeProperty(device, pass.group, number, value, flags))
                log(QStringLiteral("%1%2 for camera to %3").arg(QLatin1String(pass.refused)).arg(number).arg(value));
            read(kit, device, pass, number, after);
            // Only the value is compared: flags that read back differently still count as
            // restored.
            if (after.value == value) {
                tries = 0;
                break;
            }
            log(QStringLiteral("%1%2 for camera %3").arg(QLatin1String(pass.failed)).arg(number).arg(device));
            log(QStringLiteral("Old Value and Flag   : %1, %2").arg(before.value).arg(before.flags));
            log(QStringLiteral("New Value and Flag   : %1, %2").arg(after.value).arg(after.flags));
            log(QStringLiteral("Stored Value and Flag: %1, %2").arg(value).arg(flags));
            // Range, step and default all come from the reading taken before the write.
            log(QStringLiteral("Range for setting, Min: %1 Max: %2").arg(before.minimum).arg(before.maximum));
            log(QStringLiteral("Delta for setting: %1").arg(before.stepping));
            log(QStringLiteral("Default for setting: %1").arg(before.defaultValue));
            log(QStringLiteral("%1%2").arg(QLatin1String(pass.tries)).arg(tries));
            ++tries;
        }
    }
}

}  // namespace

CameraSettingsStore::CameraSettingsStore(QString folder) : folder_(std::move(folder)) {}

QString CameraSettingsStore::filePath(bool cameraOne) const {
    return QDir(folder_).filePath(cameraOne ? QStringLiteral("camera1.config") : QStringLiteral("camera2.config"));
}

void CameraSettingsStore::store(platform::CameraKit& kit, int device, const QString& name, bool cameraOne) const {
    if (!kit.isDeviceSetup(device)) {
        log(QStringLiteral("Camera %1 is not streaming; its stored settings are kept").arg(device));
        return;
    }
    // A fresh record, so the file ends up holding only what the device reports now, not settings
    // kept from an earlier store.
    CameraSettingsSerializer record;
    record.set_file_name(toString8(filePath(cameraOne)));
    record.cameraName = name;
    bool anythingRead = false;
    for (int number = 0; number <= kCameraControlLast; ++number) {
        const auto property = kit.readProperty(device, Group::CameraControl, number);
        // A property the device does not report is left out of the file.
        if (!property) continue;
        anythingRead = true;
        // Logged only when the record takes the value.
        if (record.setCameraControlValue(number, property->value, property->flags))
            log(QStringLiteral("Ready to store camera %1 property %2 as: %3 with flags: %4")
                    .arg(device)
                    .arg(number)
                    .arg(property->value)
                    .arg(property->flags));
    }
    for (int number = 0; number <= kVideoProcAmpLast; ++number) {
        const auto property = kit.readProperty(device, Group::VideoProcAmp, number);
        if (!property) continue;
        anythingRead = true;
        if (record.setVideoProcAmpValue(number, property->value, property->flags))
            log(QStringLiteral("Camera %1 set filter property %2 to: %3").arg(device).arg(number).arg(property->value));
    }
    // A failed write leaves the old file whole and reaches the log through the
    // write-failure hook; storing reports nothing to the fitter.
    if (anythingRead) record.write_file();
}

bool CameraSettingsStore::restore(platform::CameraKit& kit, int device, const QString& name, bool cameraOne) const {
    // Index 0 holds camera one's file and index 1 camera two's, whichever camera is being
    // restored.
    CameraSettingsSerializer files[2];
    for (bool one : {true, false}) {
        CameraSettingsSerializer& record = files[one ? 0 : 1];
        record.set_file_name(toString8(filePath(one)));
        // A missing file leaves the record nameless (and is not opened: restoring is
        // tried until a file names the camera). So does a file that does not read
        // whole: nothing of it is written into the camera.
        if (!QFileInfo::exists(filePath(one))) continue;
        if (const KZ::file_result read = record.read_file_result(); !read) {
            log(QString::fromStdString(read.text()) + QStringLiteral("; nothing of it is used"));
            // Replaced by a default record, so no partly read value is used; the file name set
            // above goes with it.
            record = CameraSettingsSerializer();
        }
    }
    const CameraSettingsSerializer& own = files[cameraOne ? 0 : 1];
    const CameraSettingsSerializer& other = files[cameraOne ? 1 : 0];
    // When both files name the camera, its own file wins.
    const CameraSettingsSerializer* chosen = own.cameraName == name     ? &own
                                             : other.cameraName == name ? &other
                                                                        : nullptr;
    // The device is checked only after a file is chosen; either miss returns false with nothing
    // written.
    if (!chosen || !kit.isDeviceSetup(device)) return false;
    // One counter for both passes, starting at zero for each restore.
    int tries = 0;
    for (const RestorePass& pass : kPasses) restorePass(kit, device, *chosen, pass, tries);
    return true;
}

}  // namespace quarn
