// Every way a recording ends leaves the page as Stop does: the recording's
// frames kept in its work files, its title, Save offered and the page unsaved.
// The session counts the frames as the pump wrote them, so a Stop that comes
// between a camera's loss and the session hearing of it keeps them too.

#include "tests/video/pages/video_page_fixture.h"
#include "video/work_files.h"

#include <QTest>

#include <optional>

namespace quarn::test {
namespace {

TEST_F(VideoPageTest, EveryEndOfARecordingLeavesThePageAsStopDoes) {
    const struct {
        const char* path;
        std::function<void()> end;
        bool lossMessage;
        bool endsLoop;
    } cases[] = {
        {"Stop", [this] { button("Stop")->click(); }, false, false},
        {"Stream", [this] { button("Stream")->click(); }, false, false},
        {"camera unplugged", [this] { camera(0).vanish(); }, true, false},
        {"camera stalled", [this] { camera(0).stallAfter(0); }, true, false},
        {"tab left", [this] { page->stopLoop(); }, false, true},
        {"window closed", [this] { page->stopCapture(); }, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        makePage("synthetic=Logitech Cam One");
        messages.clear();
        LoopScript script = recordingScript(/*bothCameras=*/false);
        script.then([&] { return page->totalFrames() >= 10; }, [&] { c.end(); });
        if (!c.endsLoop)
            script.then(
                [&] { return page->state() != VideoState::Recording && messages.size() == (c.lossMessage ? 1 : 0); },
                [&] {
                    // A new stream holds Save back until it stops.
                    if (page->state() == VideoState::Streaming) button("Stop")->click();
                });
        ASSERT_TRUE(script.run(*page)) << messages.join("\n").toStdString();
        EXPECT_EQ(page->state(), VideoState::Stopped);
        EXPECT_EQ(labelText("Video title"), "Untitled Video");
        EXPECT_TRUE(button("Save")->isEnabled());
        EXPECT_TRUE(button("Play")->isEnabled());
        EXPECT_TRUE(page->isDirty());
        const Recording kept = readRecording(workFile("VideoOne.avi"), 0);
        EXPECT_GE(kept.framesRead, 10);
        EXPECT_EQ(kept.framesRead, page->totalFrames());
    }
}

// Stops the recording when the session's first queued call arrives: the loss
// report, which the pump posts once it has closed the files.
class StopBeforeTheLossReport : public QObject {
public:
    explicit StopBeforeTheLossReport(VideoSession& session) : session_(session) { session.installEventFilter(this); }
    bool stopped = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!stopped && watched == &session_ && event->type() == QEvent::MetaCall) {
            stopped = true;
            session_.changeState(VideoState::Stopped);
        }
        return false;
    }

private:
    VideoSession& session_;
};

TEST_F(VideoPageTest, AStopBetweenALossAndItsReportKeepsTheFrames) {
    auto owned = std::make_unique<platform::CameraKit>([] { return platform::parseCameraList("synthetic=Cam One"); });
    kit = owned.get();
    kit->listDevices();
    VideoSession session(std::move(owned), QString::fromStdString(appData.string()), 18);
    std::vector<std::pair<int, VideoSession::RecordingEnd>> ends;
    QObject::connect(&session, &VideoSession::recordingEnded,
                     [&](int frames, VideoSession::RecordingEnd why) { ends.emplace_back(frames, why); });
    std::optional<int> lossReported;
    QObject::connect(&session, &VideoSession::cameraLost,
                     [&](int, const QString&, int recordedFrames) { lossReported = recordedFrames; });

    session.setActive(true);
    ASSERT_TRUE(session.openCameras({0, QStringLiteral("Cam One"), QSize(640, 480)}, std::nullopt));
    ASSERT_TRUE(session.changeState(VideoState::Streaming));
    ASSERT_TRUE(session.startRecording());
    ASSERT_TRUE(session.changeState(VideoState::Recording));
    // The first frames are told once; untaken, they are not told again, so the
    // next queued call the session gets is the loss report.
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.recordedFrames() >= 5; }, 30000));

    StopBeforeTheLossReport stop(session);
    camera(0).vanish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lossReported.has_value(); }, 30000));

    EXPECT_TRUE(stop.stopped);
    ASSERT_EQ(ends.size(), 1u);  // the Stop ended it; the late report does not end it again
    EXPECT_EQ(ends[0].second, VideoSession::RecordingEnd::Stop);
    EXPECT_GE(ends[0].first, 5);
    EXPECT_EQ(*lossReported, -1);
    EXPECT_TRUE(session.hasRecording());
    EXPECT_TRUE(session.isPlaybackLoaded());
    session.removeWorkFiles();  // the next stream's clean-up keeps the recording open for playback
    EXPECT_EQ(readRecording(workFile("VideoOne.avi"), 0).framesRead, ends[0].first);
}

}  // namespace
}  // namespace quarn::test
