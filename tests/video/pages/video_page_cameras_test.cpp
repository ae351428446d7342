// Cameras that fail while the page streams, and a recording without a camera.

#include "tests/video/pages/video_page_fixture.h"

#include "core/records/site.h"

namespace quarn::test {
namespace {

// A camera that stops delivering frames: the message names it, with advice
// indented under the message, and every camera is released.
TEST_F(VideoPageTest, SilentCameraIsReportedAndReleased) {
    // Each case gives the camera that falls silent, the name the message must use and the number
    // of spaces expected before every advice line.
    const struct {
        int silent;
        const char* name;
        int indent;
    } cases[] = {{0, "Logitech Cam One", 39}, {1, "Logitech Cam Two", 43}};
    for (const auto& c : cases) {
        makePage("synthetic=Logitech Cam One:synthetic=Logitech Cam Two");
        messages.clear();
        // The camera stalls only after 3, so streaming starts first and the failure comes from
        // inside the running loop.
        camera(c.silent).stallAfter(3);
        // Set when the message first appears, this shows that the report arrived while the frame
        // loop was still running, not from a refused start.
        bool loopRan = false;
        LoopScript script;
        script
            .then([&] {
                button("Add camera feed")->click();
                button("Stream")->click();
            })
            .then([&] { return !messages.isEmpty(); }, [&] { loopRan = page->isLoopRunning(); });
        // Streaming runs until a message appears; the camera name tags a failure with its case.
        ASSERT_TRUE(script.run(*page)) << c.name;
        ASSERT_EQ(messages.size(), 1) << c.name;
        const QString text = messages.first();
        EXPECT_TRUE(text.startsWith(QStringLiteral("There was an error reading images from the ") + c.name +
                                    ".  If this problem repeats, you may need to do one of the following:\n"))
            << text.toStdString();
        // Each advice line must start right after a line break, followed by exactly this padding.
        // The check against " \n" rules out a trailing space before the break.
        const QString pad(c.indent, ' ');
        for (const char* advice : {"- if using dual cameras, ensure they are not both plugged into a hub",
                                   "- reduce the resolution of this camera in the site settings",
                                   "- switch to a USB3 port", "- restart the software"})
            EXPECT_TRUE(text.contains("\n" + pad + advice) && !text.contains(" \n" + pad + advice)) << advice;
        // After the report the page has stopped and both cameras are released, including the one
        // that kept delivering.
        EXPECT_EQ(page->state(), VideoState::Stopped);
        EXPECT_FALSE(kit->isDeviceSetup(0));
        EXPECT_FALSE(kit->isDeviceSetup(1));
        EXPECT_TRUE(loopRan);
    }
}

// When a streaming camera disappears, the page stops and rebuilds both lists from the cameras
// left. List one drops from 2 entries to 1, showing the survivor.
TEST_F(VideoPageTest, VanishedCameraStopsThePageAndRefillsTheLists) {
    makePage("synthetic=Logitech Cam One:synthetic=Logitech Cam Two");
    auto* listOne = named<QComboBox>("Camera one");
    ASSERT_EQ(listOne->count(), 2);
    LoopScript script;
    script.then([&] { button("Stream")->click(); })
        .then([&] { return page->state() == VideoState::Streaming; }, [&] { camera(0).vanish(); })
        .then([&] { return page->state() == VideoState::Stopped && listOne->count() == 1; }, [] {});
    ASSERT_TRUE(script.run(*page));
    EXPECT_EQ(listOne->currentText(), "Logitech Cam Two");
    EXPECT_EQ(named<QComboBox>("Camera two")->count(), 1);
}

// A second camera that does not start when added to a stream says why, once,
// and the page goes on streaming the first.
TEST_F(VideoPageTest, SecondCameraThatDoesNotStartSaysWhy) {
    makePage("synthetic=Logitech Cam One:synthetic=Logitech Cam Two");
    // Camera two accepts only 320x240, so it cannot open at the size the site asks for.
    camera(1).acceptOnlySizes({{320, 240}});
    LogCapture log;
    LoopScript script;
    script.then([&] { button("Stream")->click(); })
        .then([&] { return page->state() == VideoState::Streaming; }, [&] { button("Add camera feed")->click(); })
        .then([&] { return !messages.isEmpty(); }, [] {});
    ASSERT_TRUE(script.run(*page));
    ASSERT_EQ(messages.size(), 1);
    // The reason names the size camera two was asked for: the site's other-webcam width and
    // height.
    const QString reason = QStringLiteral("Could not start \"Logitech Cam Two\": the camera does not offer %1x%2")
                               .arg(site::instance().otherWebcamWidth())
                               .arg(site::instance().otherWebcamHeight());
    // The box puts the general advice first and the specific reason on the line after it.
    EXPECT_EQ(messages[0],
              "One or more of the cameras didn't connect properly, please ensure all cameras are plugged "
              "in and try again.\n" +
                  reason);
    // The first camera goes on streaming, the second list stays hidden, and the reason is logged
    // under "webCamCapture two" exactly once.
    EXPECT_EQ(page->state(), VideoState::Streaming);
    EXPECT_FALSE(named<QComboBox>("Camera two")->isVisible());
    EXPECT_EQ(log.lines().filter("webCamCapture two, of: ").filter(reason).size(), 1);
}

// The only camera is unplugged after streaming: Record is still offered, but
// without a streaming camera it starts nothing and says why.
TEST_F(VideoPageTest, RecordWithoutACameraIsRefusedWithItsReason) {
    // With one camera gone, list one becomes empty, yet Record stays clickable.
    makePage("synthetic=Logitech Cam One");
    auto* listOne = named<QComboBox>("Camera one");
    LoopScript script;
    script.then([&] { button("Stream")->click(); })
        .then([&] { return page->state() == VideoState::Streaming; }, [&] { camera(0).vanish(); })
        .then([&] { return page->state() == VideoState::Stopped && listOne->count() == 0; },
              [&] {
                  // Earlier messages are cleared, so only the reply to Record is counted.
                  messages.clear();
                  button("Record")->click();
              });
    ASSERT_TRUE(script.run(*page));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("An error occured during recording\nCould not ")) << messages[0].toStdString();
    EXPECT_EQ(page->state(), VideoState::Stopped);
    // A refused recording loads no playback, leaves Play and Save disabled and writes no
    // VideoOne.avi into the work folder.
    EXPECT_FALSE(page->isPlaybackLoaded());
    EXPECT_FALSE(button("Play")->isEnabled());
    EXPECT_FALSE(button("Save")->isEnabled());
    EXPECT_FALSE(std::filesystem::exists(workFile("VideoOne.avi")));
}

}  // namespace
}  // namespace quarn::test
