// The camera kit over synthetic cameras, and the rules that say which cameras
// exist and what they are called.

#include "platform/camera_kit.h"
#include "platform/synthetic_camera.h"
#include "platform/v4l2_camera.h"
#include "platform/video_module.h"
#include "tests/support/isolated_environment.h"
#include "tests/support/synthetic_frames.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace quarn::platform;
using quarn::test::BgrView;

// The vendor id's maker name wins over the manufacturer string, which is trimmed. The maker goes
// in front unless the card name already holds it in any letter case, and with no maker the card
// name stands alone.
TEST(CameraNames, MakerGoesInFrontUnlessTheCardNameHoldsIt) {
    const struct {
        const char* card;
        const char* vendor;
        const char* manufacturer;
        const char* expected;
    } cases[] = {
        {"HD Pro Webcam C920", "046d", "", "Logitech HD Pro Webcam C920"},
        {"HD Pro Webcam C920", "046D", "Generic", "Logitech HD Pro Webcam C920"},  // the vendor id wins
        {"Logitech BRIO", "046d", "", "Logitech BRIO"},
        {"logitech webcam", "046d", "", "logitech webcam"},  // any case counts as holding it
        {"USB2.0 Camera", "1bcf", "Sunplus ", "Sunplus USB2.0 Camera"},
        {"Integrated Camera", "", "", "Integrated Camera"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cameraDisplayName(c.card, usbMakerName(c.vendor, c.manufacturer)), c.expected) << c.card;
}

// Items are separated by colons and empty items are skipped. A synthetic= item gives a synthetic
// camera with the rest as its name; any other item is a device path.
TEST(CameraList, VariableFormsGiveTheirEntries) {
    using Entries = std::vector<CameraEntry>;
    const struct {
        const char* list;
        Entries expected;
    } cases[] = {
        {"", {}},
        {"/dev/video2", {{false, "/dev/video2"}}},
        {"synthetic=Logitech HD Pro Webcam C920:/dev/video0",
         {{true, "Logitech HD Pro Webcam C920"}, {false, "/dev/video0"}}},
        {"::synthetic=One::synthetic=Two:", {{true, "One"}, {true, "Two"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(parseCameraList(c.list), c.expected) << '"' << c.list << '"';
}

class CameraNodes : public quarn::test::IsolatedTest {};

// Only names of video followed by digits are kept. They are ordered by number, filtered by the
// predicate and capped at twenty.
TEST_F(CameraNodes, CaptureNodesInNaturalOrderAtMostTwenty) {
    const auto folder = scratch();
    for (const char* name : {"video10", "video2", "video0", "video1", "videox", "video", "media0", "vbi0"})
        std::ofstream(folder / name).put('x');
    const auto metadataNode = (folder / "video1").string();  // e.g. the metadata node of a UVC camera
    // The predicate drops video1, so only capture nodes remain.
    const auto paths = videoNodesIn(folder.string(), [&](const std::string& path) { return path != metadataNode; });
    const std::vector<std::string> expected = {(folder / "video0").string(), (folder / "video2").string(),
                                               (folder / "video10").string()};
    EXPECT_EQ(paths, expected);

    for (int i = 11; i < 40; ++i) std::ofstream(folder / ("video" + std::to_string(i))).put('x');
    const auto many = videoNodesIn(folder.string(), [](const std::string&) { return true; });
    ASSERT_EQ(many.size(), 20u);
    // With video1 accepted, 0, 1, 2 and 10 to 26 make 3 + 17 = 20 nodes.
    EXPECT_EQ(many.back(), (folder / "video26").string());  // video0, 1, 2, then 10 to 26
}

// Set, the variable gives the list instead of a scan; set but empty, the list is empty.
TEST(CameraList, VariableReplacesTheScan) {
    setenv("QUARN_CAMERAS", "synthetic=Desk", 1);
    const auto entries = systemCameras();
    setenv("QUARN_CAMERAS", "", 1);
    EXPECT_EQ(entries, (std::vector<CameraEntry>{{true, "Desk"}}));
    EXPECT_TRUE(systemCameras().empty());
}

// Milliseconds that `copy` took.
template <typename Copy>
std::int64_t millisecondsOf(Copy copy, bool& result) {
    // Uses the steady clock, so changes to the wall clock cannot skew the measure.
    const auto start = std::chrono::steady_clock::now();
    result = copy();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

// A wait no copy here should reach: a copy that ends before it was ended by
// its camera, not by waiting.
constexpr std::chrono::milliseconds kLongWait{30000};

class CameraKitTest : public ::testing::Test {
protected:
    // The kit lists two synthetic cameras, so each test starts with both listed and neither set
    // up.
    CameraKitTest() : kit([] { return parseCameraList("synthetic=Cam A:synthetic=Cam B"); }) {
        kit.listDevices();
    }

    // The reference dynamic_cast throws if the camera is not synthetic.
    SyntheticCamera& synthetic(int index) { return dynamic_cast<SyntheticCamera&>(*kit.camera(index)); }

    // Copies one frame of camera `index` at 640 x 480.
    bool copy(int index) { return kit.copyLatestFrame(index, frame.data(), 640, 480); }
    // A BGR view of the buffer, three bytes a pixel with no row padding.
    BgrView view() const { return {frame.data(), 640, 480, 640 * 3}; }
    // Waits up to kLongWait for a frame of camera `index` newer than any it
    // makes, so only the camera's going ends the copy before then.
    bool copyNoFrameEnds(int index) {
        // No frame count exceeds the largest value, so only the camera's going or the long wait
        // can end this copy.
        std::uint64_t newest = std::numeric_limits<std::uint64_t>::max();
        return copyNewerFrame(*kit.camera(index), newest, frame.data(), kLongWait);
    }

    CameraKit kit;
    std::vector<unsigned char> frame = std::vector<unsigned char>(640 * 480 * 3);
};

// Each copy waits for a frame newer than the last, so the numbers rise. The synthetic camera
// stamps its index into the picture.
TEST_F(CameraKitTest, CopiesAreRedOnTopWithRisingCountsAndTheirIndex) {
    ASSERT_EQ(kit.deviceCount(), 2);
    EXPECT_EQ(kit.deviceName(1), "Cam B");
    EXPECT_FALSE(kit.isDeviceSetup(1));
    ASSERT_TRUE(kit.setupDevice(1, 640, 480));
    EXPECT_TRUE(kit.isDeviceSetup(1));
    EXPECT_FALSE(kit.isDeviceSetup(0));
    std::uint32_t previous = 0;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(copy(1));
        EXPECT_TRUE(quarn::test::redAboveBlueBelow(view()));
        EXPECT_EQ(quarn::test::syntheticCameraIndex(view()), 1u);
        const std::uint32_t number = quarn::test::syntheticFrameNumber(view());
        if (i > 0) {
            EXPECT_GT(number, previous);  // each copy waits for a newer frame
        }
        previous = number;
    }
    EXPECT_FALSE(copy(0)) << "a camera that is not set up gives nothing";
    std::vector<unsigned char> small(320 * 240 * 3);
    EXPECT_FALSE(kit.copyLatestFrame(1, small.data(), 320, 240)) << "a buffer of another size is never written";
}

// The loop copies until frame 1 has arrived, so the stall set above is close; the next copy finds
// no new frame and gives up after its one-second wait.
TEST_F(CameraKitTest, StalledCameraFailsAfterOneSecond) {
    synthetic(0).stallAfter(2);
    ASSERT_TRUE(kit.setupDevice(0, 640, 480));
    do {
        ASSERT_TRUE(copy(0));
    } while (quarn::test::syntheticFrameNumber(view()) < 1);

    bool copied = true;
    const std::int64_t waited = millisecondsOf([&] { return copy(0); }, copied);
    EXPECT_FALSE(copied);
    EXPECT_GE(waited, 1000);  // ended by its wait: the camera is still there
    EXPECT_TRUE(kit.isDeviceSetup(0)) << "a silent camera stays set up; the page decides what to do";
}

// A copy waiting on a silent camera wakes as soon as the camera goes.
TEST_F(CameraKitTest, WaitingCopyEndsWhenTheCameraGoes) {
    synthetic(0).stallAfter(1);
    ASSERT_TRUE(kit.setupDevice(0, 640, 480));
    ASSERT_TRUE(copy(0));
    // Vanishes the camera only once a copy is waiting, so the test measures a wake from the wait
    // and not a copy refused before it starts.
    std::thread unplug([this] {
        EXPECT_TRUE(synthetic(0).waitUntilACopyWaits(std::chrono::seconds(10)));
        synthetic(0).vanish();
    });
    bool copied = true;
    const std::int64_t waited = millisecondsOf([&] { return copyNoFrameEnds(0); }, copied);
    unplug.join();
    EXPECT_FALSE(copied);
    EXPECT_LT(waited, kLongWait.count());
}

// A refused size leaves the camera not set up, and the camera can still be set up at a size it
// accepts. An unlisted index is named one-based, so index 7 is "camera 8".
TEST_F(CameraKitTest, RefusedSizeDoesNotSetUpAndSaysWhy) {
    synthetic(0).acceptOnlySizes({{640, 480}});
    const KZ::file_result refused = kit.setupDevice(0, 1280, 720);
    EXPECT_EQ(refused.text(), "Could not start \"Cam A\": the camera does not offer 1280x720");
    EXPECT_FALSE(kit.isDeviceSetup(0));
    EXPECT_TRUE(kit.setupDevice(0, 640, 480));
    EXPECT_EQ(kit.setupDevice(7, 640, 480).text(), "Could not start \"camera 8\": no such camera is listed");
}

// A device that does not start names itself and the system's reason, or the
// video module's problem when the module is missing.
class V4l2CameraStart : public quarn::test::IsolatedTest {
protected:
    // Restores the default module folders, so later tests do not use this test's scratch folder.
    void TearDown() override {
        setVideoModuleFolders({});
        IsolatedTest::TearDown();
    }
};

// The device node is never created. With an empty module folder the start fails on the missing
// module; with the real module folder it fails with the system's reason for a missing file.
TEST_F(V4l2CameraStart, FailureNamesTheDeviceAndTheReason) {
    std::filesystem::create_directories(scratch() / "empty");
    const std::string device = (scratch() / "video9").string();
    const struct {
        QString moduleFolder;
        std::string reason;
    } cases[] = {
        {QString::fromStdString((scratch() / "empty").string()), "was not found in"},
        {QStringLiteral(QUARN_VIDEO_MODULE_FOLDER), KZ::system_reason(ENOENT)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        setVideoModuleFolders({c.moduleFolder});
        V4l2Camera camera(device, "Cam");
        const KZ::file_result started = camera.start(640, 480);
        ASSERT_FALSE(started);
        EXPECT_EQ(started.file(), device);
        EXPECT_EQ(started.operation(), "start");
        EXPECT_NE(started.reason().find(c.reason), std::string::npos) << started.reason();
        EXPECT_FALSE(camera.isStarted());
    }
}

// A camera that has gone fails at once. The next listing drops it, Cam B moves to index 0 and
// keeps streaming, and the shared pointer held here shows that the dropped camera was stopped.
TEST_F(CameraKitTest, VanishedCameraFailsAtOnceAndLeavesTheCount) {
    ASSERT_TRUE(kit.setupDevice(0, 640, 480));
    ASSERT_TRUE(kit.setupDevice(1, 640, 480));
    ASSERT_TRUE(copy(0));
    const auto gone = kit.camera(0);
    synthetic(0).vanish();

    bool copied = true;
    EXPECT_LT(millisecondsOf([&] { return copyNoFrameEnds(0); }, copied), kLongWait.count())
        << "no waiting for a device that has gone";
    EXPECT_FALSE(copied);
    EXPECT_FALSE(copy(0));
    ASSERT_EQ(kit.listDevices(), 1);
    EXPECT_EQ(kit.deviceName(0), "Cam B");
    EXPECT_TRUE(kit.isDeviceSetup(0)) << "the camera that stays keeps streaming";
    EXPECT_FALSE(gone->isStarted()) << "the one that left the listing is stopped";
}

// Writes are read back per camera. A value above the maximum, or a pan one step off, is refused
// and leaves the value as it was. Switching property 7 to automatic changes its flags.
TEST_F(CameraKitTest, PropertiesReadBackAsWritten) {
    using G = CameraPropertyGroup;
    ASSERT_TRUE(kit.writeProperty(0, G::VideoProcAmp, 0, 200, kCameraPropertyManual));
    auto brightness = kit.readProperty(0, G::VideoProcAmp, 0);
    ASSERT_TRUE(brightness);
    EXPECT_EQ(brightness->value, 200);
    EXPECT_EQ(brightness->flags, kCameraPropertyManual);
    EXPECT_FALSE(kit.writeProperty(0, G::VideoProcAmp, 0, brightness->maximum + 1, kCameraPropertyManual));
    EXPECT_EQ(kit.readProperty(0, G::VideoProcAmp, 0)->value, 200);

    ASSERT_TRUE(kit.writeProperty(0, G::VideoProcAmp, 7, 5000, kCameraPropertyManual));
    ASSERT_TRUE(kit.writeProperty(0, G::VideoProcAmp, 7, 0, kCameraPropertyAutomatic));
    EXPECT_EQ(kit.readProperty(0, G::VideoProcAmp, 7)->flags, kCameraPropertyAutomatic);

    const int pan = kit.readProperty(0, G::CameraControl, 0)->value;
    EXPECT_FALSE(kit.writeProperty(0, G::CameraControl, 0, pan + 1, kCameraPropertyManual));
    EXPECT_EQ(kit.readProperty(0, G::CameraControl, 0)->value, pan);
    EXPECT_FALSE(kit.readProperty(0, G::CameraControl, 2)) << "no roll on this camera";
    EXPECT_EQ(kit.readProperty(1, G::VideoProcAmp, 0)->value, 128) << "each camera keeps its own values";
}

// The shared pointer outlives the kit, so the camera can be checked after the kit is destroyed.
// Listing again keeps the same camera object.
TEST(CameraKitLife, DestroyingTheKitStopsItsCameras) {
    std::shared_ptr<Camera> camera;
    {
        CameraKit kit([] { return parseCameraList("synthetic=Cam"); });
        ASSERT_EQ(kit.listDevices(), 1);
        ASSERT_TRUE(kit.setupDevice(0, 320, 240));
        camera = kit.camera(0);
        EXPECT_EQ(kit.listDevices(), 1);
        EXPECT_EQ(kit.camera(0), camera) << "a listed camera stays the same device";
        EXPECT_TRUE(camera->isStarted());
    }
    EXPECT_FALSE(camera->isStarted());
}

}  // namespace
