// Storing a camera's settings in its file and writing them back, on synthetic
// cameras (whose pan refuses every value and which have no roll or iris).

#include "video/camera_settings_store.h"
#include "platform/camera_kit.h"
#include "tests/support/isolated_environment.h"
#include "tests/support/log_capture.h"
#include "video/camera_settings_serializer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace quarn::test {
namespace {

namespace fs = std::filesystem;
using Group = platform::CameraPropertyGroup;

// These two names match the synthetic cameras listed by the fixture. kC920 is the model named in
// the exposure case.
const QString kCamOne = QStringLiteral("Logitech Cam One");
const QString kC920 = QStringLiteral("Logitech HD Pro Webcam C920");

class CameraSettingsStoreTest : public IsolatedTest {
protected:
    // Each test builds a kit over two synthetic cameras. listDevices runs before any setup or
    // property access. The store is rooted at the scratch directory, so its camera-one and
    // camera-two files land there.
    void SetUp() override {
        IsolatedTest::SetUp();
        fs::create_directories(scratch());
        kit = std::make_unique<platform::CameraKit>([] {
            return platform::parseCameraList("synthetic=Logitech Cam One:synthetic=Logitech HD Pro Webcam C920");
        });
        kit->listDevices();
        store = std::make_unique<CameraSettingsStore>(QString::fromStdString(scratch().string()));
    }

    int value(int device, Group group, int number) { return kit->readProperty(device, group, number)->value; }

    // Puts a file for `name` holding what `fill` sets.
    void putFile(bool cameraOne, const QString& name, const std::function<void(CameraSettingsSerializer&)>& fill) {
        CameraSettingsSerializer record;
        record.cameraName = name;
        fill(record);
        record.set_file_name(store->filePath(cameraOne).toStdString());
        ASSERT_TRUE(record.write_file().is_okay());
    }

    CameraSettingsSerializer readFile(bool cameraOne) {
        CameraSettingsSerializer record;
        record.set_file_name(store->filePath(cameraOne).toStdString());
        // EXPECT is used rather than ASSERT because gtest's fatal assertions can only be used in
        // functions returning void.
        EXPECT_TRUE(record.read_file().is_okay());
        return record;
    }

    std::unique_ptr<platform::CameraKit> kit;
    std::unique_ptr<CameraSettingsStore> store;
};

// Camera 0 streams and only picture property 0 is changed. Storing with cameraOne false must write
// only the camera-two file.
TEST_F(CameraSettingsStoreTest, StoresWhatTheStreamingCameraReports) {
    ASSERT_TRUE(kit->setupDevice(0, 640, 480));
    ASSERT_TRUE(kit->writeProperty(0, Group::VideoProcAmp, 0, 200, platform::kCameraPropertyManual));
    store->store(*kit, 0, kCamOne, false);
    EXPECT_FALSE(fs::exists(store->filePath(true).toStdString()));
    const CameraSettingsSerializer record = readFile(false);
    EXPECT_EQ(record.cameraName, kCamOne);
    const struct {
        bool cameraControl;
        int number;
        int value;
        int flags;
    } expected[] = {{false, 0, 200, 2}, {true, 4, 250, 1}, {false, 7, 4000, 1}, {true, 2, 0, 0}, {false, 6, 0, 0}};
    for (const auto& e : expected) {
        int v = -1, f = -1;
        ASSERT_TRUE(e.cameraControl ? record.cameraControlValue(e.number, v, f)
                                    : record.videoProcAmpValue(e.number, v, f));
        EXPECT_EQ(std::make_pair(v, f), std::make_pair(e.value, e.flags)) << e.cameraControl << " " << e.number;
    }
}

// Only a streaming camera holds the fitter's settings: one that is not set up
// would replace them with its idle ones.
TEST_F(CameraSettingsStoreTest, CameraNotStreamingLeavesTheFileAsItWas) {
    // The file is written before the store call, and the camera is never set up, so the store must
    // leave this file untouched.
    putFile(true, kCamOne, [](CameraSettingsSerializer& r) { r.setVideoProcAmpValue(0, 90, 2); });
    store->store(*kit, 0, kCamOne, true);
    int v = 0, f = 0;
    ASSERT_TRUE(readFile(true).videoProcAmpValue(0, v, f));
    EXPECT_EQ(v, 90);
}

TEST_F(CameraSettingsStoreTest, StoredSettingsComeBackAfterTheCameraChanged) {
    ASSERT_TRUE(kit->setupDevice(0, 640, 480));
    ASSERT_TRUE(kit->writeProperty(0, Group::VideoProcAmp, 1, 30, platform::kCameraPropertyManual));
    ASSERT_TRUE(kit->writeProperty(0, Group::CameraControl, 3, 300, platform::kCameraPropertyManual));
    // The changes made after storing must be undone by restore, which brings back 30 and 300.
    store->store(*kit, 0, kCamOne, true);
    ASSERT_TRUE(kit->writeProperty(0, Group::VideoProcAmp, 1, 99, platform::kCameraPropertyManual));
    ASSERT_TRUE(kit->writeProperty(0, Group::CameraControl, 3, 120, platform::kCameraPropertyManual));
    EXPECT_TRUE(store->restore(*kit, 0, kCamOne, true));
    EXPECT_EQ(value(0, Group::VideoProcAmp, 1), 30);
    EXPECT_EQ(value(0, Group::CameraControl, 3), 300);
}

// What one stored setting turns into on the camera.
TEST_F(CameraSettingsStoreTest, RestoreWritesEachStoredSettingByItsRules) {
    const struct {
        const char* what;
        Group group;
        int number;
        int stored;
        int flags;
        int after;  // the camera's value after restoring
    } cases[] = {
        {"manual value", Group::VideoProcAmp, 0, 77, 2, 77},
        {"white balance by hand", Group::VideoProcAmp, 7, 3000, 2, 3000},
        {"white balance with flags 3", Group::VideoProcAmp, 7, 3000, 3, 4000},
        {"not stored (flags 0)", Group::VideoProcAmp, 1, 50, 0, 128},
        {"exposure of the named model, as stored", Group::CameraControl, 4, 300, 2, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh kit for each case keeps one case's writes from carrying into the next. The store
        // is kept, and putFile overwrites the camera-one file.
        kit = std::make_unique<platform::CameraKit>(
            [] { return platform::parseCameraList("synthetic=Logitech HD Pro Webcam C920"); });
        kit->listDevices();
        ASSERT_TRUE(kit->setupDevice(0, 640, 480));
        putFile(true, kC920, [&](CameraSettingsSerializer& r) {
            if (c.group == Group::CameraControl)
                r.setCameraControlValue(c.number, c.stored, c.flags);
            else
                r.setVideoProcAmpValue(c.number, c.stored, c.flags);
        });
        EXPECT_TRUE(store->restore(*kit, 0, kC920, true));
        EXPECT_EQ(value(0, c.group, c.number), c.after);
    }
}

// Roll (2) and iris (5) are stored with flags 2 yet are skipped on restore. The synthetic camera
// has neither, so only the log shows whether a write was tried.
TEST_F(CameraSettingsStoreTest, RollAndIrisAreNeverWritten) {
    ASSERT_TRUE(kit->setupDevice(0, 640, 480));
    putFile(true, kCamOne, [](CameraSettingsSerializer& r) {
        r.setCameraControlValue(2, 5, 2);
        r.setCameraControlValue(5, 5, 2);
        r.setCameraControlValue(3, 200, 2);
    });
    LogCapture log;
    EXPECT_TRUE(store->restore(*kit, 0, kCamOne, true));
    EXPECT_TRUE(log.contains("Setting camera setting 3 to 200 with flag 2"));
    // The trailing space keeps these checks from matching longer numbers such as setting 20.
    EXPECT_FALSE(log.contains("Setting camera setting 2 "));
    EXPECT_FALSE(log.contains("Setting camera setting 5 "));
}

// Pan refuses every value: it is tried five times, then skipped, and the
// settings after it are still written.
TEST_F(CameraSettingsStoreTest, RefusedSettingIsTriedFiveTimesThenSkipped) {
    // Pan (control 0) refuses every value. Each of the five tries logs both failure lines and its
    // try count from 0 to 4. Only after that is the setting skipped, and restore still returns
    // true.
    ASSERT_TRUE(kit->setupDevice(0, 640, 480));
    putFile(true, kCamOne, [](CameraSettingsSerializer& r) {
        r.setCameraControlValue(0, 5, 2);
        r.setVideoProcAmpValue(0, 60, 2);
    });
    LogCapture log;
    EXPECT_TRUE(store->restore(*kit, 0, kCamOne, true));
    EXPECT_EQ(log.lines().filter("Failed to set Camera setting 0 for camera 0").size(), 5);
    EXPECT_EQ(log.lines().filter("Failed to set camera value 0 for camera to 5").size(), 5);
    for (int tried = 0; tried < 5; ++tried)
        EXPECT_TRUE(log.lines().contains(QStringLiteral("Times tried: %1").arg(tried))) << tried;
    // The skip line must come after the last try, which shows that it is logged once all five
    // tries have failed.
    const int skip = log.lines().indexOf("Skipping the 0 setting");
    ASSERT_GE(skip, 0);
    EXPECT_GT(skip, log.lines().lastIndexOf("Times tried: 4"));
    EXPECT_EQ(value(0, Group::VideoProcAmp, 0), 60);
}

// Camera one uses its own file. Camera two uses its own file when that file names the camera,
// otherwise it falls back to camera one's file. When neither file names the camera, restore
// returns false and brightness stays at the camera's 128.
TEST_F(CameraSettingsStoreTest, WhichFileACameraRestoresFrom) {
    const struct {
        const char* what;
        QString oneName;
        QString twoName;
        bool cameraOne;
        bool restored;
        int brightness;
    } cases[] = {
        {"camera one, both files name it", kCamOne, kCamOne, true, true, 11},
        {"camera two, both files name it", kCamOne, kCamOne, false, true, 22},
        {"camera two, only file one names it", kCamOne, "Other", false, true, 11},
        {"no file names it", "Other", "Another", true, false, 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kit = std::make_unique<platform::CameraKit>(
            [] { return platform::parseCameraList("synthetic=Logitech Cam One"); });
        kit->listDevices();
        ASSERT_TRUE(kit->setupDevice(0, 640, 480));
        putFile(true, c.oneName, [](CameraSettingsSerializer& r) { r.setVideoProcAmpValue(0, 11, 2); });
        putFile(false, c.twoName, [](CameraSettingsSerializer& r) { r.setVideoProcAmpValue(0, 22, 2); });
        EXPECT_EQ(store->restore(*kit, 0, kCamOne, c.cameraOne), c.restored);
        EXPECT_EQ(value(0, Group::VideoProcAmp, 0), c.brightness);
    }
}

// A file that does not read whole (here an element the record does not know)
// gives the camera nothing, not even the values read before its fault.
TEST_F(CameraSettingsStoreTest, DamagedFileRestoresNothing) {
    ASSERT_TRUE(kit->setupDevice(0, 640, 480));
    // This file is written by hand because the record cannot write an element it does not know.
    std::ofstream(store->filePath(true).toStdString())
        << "<CameraSettings>\n<CameraName>Logitech Cam One</CameraName>\n<Brightness>11</Brightness>\n"
           "<BrightnessFlags>2</BrightnessFlags>\n<Shutter>3</Shutter>\n</CameraSettings>\n";
    LogCapture log;
    EXPECT_FALSE(store->restore(*kit, 0, kCamOne, true));
    // Brightness 11 was read before the fault, yet the camera keeps 128.
    EXPECT_EQ(value(0, Group::VideoProcAmp, 0), 128);
    // The camera-one file is named camera1.config, and the failure message names it.
    EXPECT_TRUE(log.hasLineWith({"Could not read", "camera1.config"}));
}

// The kit lists the cameras but setupDevice is never called, so restore must refuse and leave the
// value at 128.
TEST_F(CameraSettingsStoreTest, NothingIsRestoredIntoACameraNotSetUp) {
    putFile(true, kCamOne, [](CameraSettingsSerializer& r) { r.setVideoProcAmpValue(0, 11, 2); });
    EXPECT_FALSE(store->restore(*kit, 0, kCamOne, true));
    EXPECT_EQ(value(0, Group::VideoProcAmp, 0), 128);
}

}  // namespace
}  // namespace quarn::test
