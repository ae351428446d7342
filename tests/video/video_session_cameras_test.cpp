// Cameras that do not start: the session's result is the camera's own failure,
// naming the camera and its reason, and no camera is left streaming.

#include "platform/camera_kit.h"
#include "platform/synthetic_camera.h"
#include "tests/support/isolated_environment.h"
#include "video/video_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quarn::test {
namespace {

// Fixture for camera start failures; each case rebuilds its session in the isolated scratch folder
// that IsolatedTest provides.
class VideoSessionCamerasTest : public IsolatedTest {
protected:
    // A fresh session over two synthetic cameras.
    void makeSession() {
        // Destroys the previous case's session first, and with it the kit it owns, so the old kit
        // is gone before a new one takes its place.
        session.reset();
        auto owned = std::make_unique<platform::CameraKit>(
            [] { return platform::parseCameraList("synthetic=Cam One:synthetic=Cam Two"); });
        // A pointer into the kit is kept before ownership moves into the session; it stays valid
        // only while that session lives.
        kit = owned.get();
        kit->listDevices();
        std::filesystem::create_directories(scratch());
        session = std::make_unique<VideoSession>(std::move(owned), QString::fromStdString(scratch().string()), 30);
    }

    platform::SyntheticCamera& camera(int index) {
        // A dynamic_cast to a reference throws std::bad_cast if the device at that index is not a
        // SyntheticCamera.
        return dynamic_cast<platform::SyntheticCamera&>(*kit->camera(index));
    }

    platform::CameraKit* kit = nullptr;
    std::unique_ptr<VideoSession> session;
};

TEST_F(VideoSessionCamerasTest, FailureCarriesTheCamerasReason) {
    const QSize hd(1280, 720);
    const struct {
        const char* name;
        // spoiled is the index of the camera that is broken; dual asks for the second camera as
        // well.
        int spoiled;
        std::function<void(platform::SyntheticCamera&)> spoil;
        bool dual;
        const char* camera;
        const char* reason;
    } cases[] = {
        {"gone", 0, [](platform::SyntheticCamera& c) { c.vanish(); }, false, "Cam One", "the camera is gone"},
        {"size", 0,
         [](platform::SyntheticCamera& c) {
             // Only 640x480 is offered, so the requested 1280x720 fails, and the reason names the
             // requested size.
             c.acceptOnlySizes({{640, 480}});
         },
         false, "Cam One", "the camera does not offer 1280x720"},
        {"second gone", 1, [](platform::SyntheticCamera& c) { c.vanish(); }, true, "Cam Two", "the camera is gone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeSession();
        // The camera is broken after the session exists and before openCameras, so the failure
        // comes from starting it.
        c.spoil(camera(c.spoiled));
        std::optional<VideoSession::CameraChoice> two;
        if (c.dual) two = VideoSession::CameraChoice{1, QStringLiteral("Cam Two"), hd};
        const KZ::file_result opened = session->openCameras({0, QStringLiteral("Cam One"), hd}, two);
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.file(), c.camera);
        EXPECT_EQ(opened.operation(), "start");
        EXPECT_EQ(opened.reason(), c.reason);
        // For example "second gone" gives: Could not start "Cam Two": the camera is gone.
        EXPECT_EQ(opened.text(), std::string("Could not start \"") + c.camera + "\": " + c.reason);
        EXPECT_EQ(session->cameraCount(), 0);
        // In the dual case camera one has already started when camera two fails, so this checks
        // that it was rolled back.
        EXPECT_FALSE(kit->isDeviceSetup(0)) << "camera one is released when camera two fails";
    }
}

}  // namespace
}  // namespace quarn::test
