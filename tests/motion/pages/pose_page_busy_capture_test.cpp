// The pose page capturing from the program's tracker link, a simulated tracker
// on a pseudo-terminal streaming a ride at 30 frames a second, while the program
// is kept from reading: the interface thread held while the tracker sends a
// few frames at a time, or the whole reading held up as a busy laptop holds a
// program. Every frame the tracker sent between the first and the last one
// saved is either in the saved file or in the lost-frames note.

#include "motion/tracker_frame_source.h"
#include "tests/motion/pages/pose_page_fixture.h"
#include "tests/tracker/holding_clock.h"
#include "tests/tracker/norvale_test_sim.h"
#include "tests/tracker/sim/simulated_tracker.h"
#include "tests/tracker/sim/t7300_sim.h"
#include "tracker/norvale_protocol.h"
#include "tracker/tracker_quarn.h"

#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace quarn::test {
namespace {

enum class Model { norvale, t7300 };

// The harness as the capture asks for it by default: the Norvale's wireless
// one and the 7300's wired one.
constexpr int norvaleIds[harnessMarkerCount] = {13, 14, 15, 16, 17, 18, 19, 20};
constexpr int wired7300Ids[harnessMarkerCount] = {0, 1, 2, 17, 18, 48, 49, 50};

struct StreamedRide {
    std::unique_ptr<SimulatedTracker> sim;
    double period = 0.0;  // seconds between the time stamps of two frames the tracker sends
};

// A minute's ride, streamed at 30 frames a second after each start.
StreamedRide streamedRide(Model model) {
    RideConstruction construction;
    construction.seconds = 60.0;
    const auto ride = syntheticRide(construction);
    StreamedRide streamed;
    if (model == Model::norvale) {
        auto protocol = norvaleWithTestModel();
        for (const MotionFrame* f = ride->firstFrame(); f != nullptr; f = ride->nextFrame(f)) {
            auto& placed = protocol->ride.emplace_back();
            for (int m = 0; m < harnessMarkerCount; ++m) {
                const XYZ::vector3& p = f->position(m);
                placed[norvaleIds[m]] = {p.x, p.y, p.z};
            }
        }
        protocol->framesPerStart = 600;
        protocol->framePeriodMs = 33;
        streamed.sim = std::make_unique<SimulatedTracker>(std::move(protocol));
        streamed.period = KZ::norvale::frame_period_seconds;  // the driver stamps frames by their count
    } else {
        auto protocol = std::make_unique<T7300Sim>();
        for (const MotionFrame* f = ride->firstFrame(); f != nullptr; f = ride->nextFrame(f)) {
            auto& shown = protocol->ride.emplace_back();
            for (int m = 0; m < harnessMarkerCount; ++m) {
                const XYZ::vector3 mm = f->position(m) * 1000.0;
                shown[wired7300Ids[m]] = {mm.x, mm.y, mm.z, f->samples[static_cast<std::size_t>(m)].time};
            }
        }
        protocol->burstFrames = 1800;
        protocol->burstGapMs = 33;
        streamed.sim = std::make_unique<SimulatedTracker>(std::move(protocol));
        streamed.period = 1.0 / construction.frameRate;  // the ride's own time stamps
    }
    return streamed;
}

// The frames a saved capture lacks between its first and its last frame, found
// by the steps of their time stamps.
int framesLacking(const Motion& saved, double period) {
    int lacking = 0;
    for (int k = 1; k < saved.frameCount(); ++k) {
        const double step = saved.frameAt(k).frameTime() - saved.frameAt(k - 1).frameTime();
        const long periods = std::lround(step / period);
        EXPECT_GE(periods, 1) << "frame " << k << " repeats or goes back in time";
        lacking += static_cast<int>(periods) - 1;
    }
    return lacking;
}

// The program's tracker link, counting the frames the capture has read from it.
class CountedTrackerSource : public TrackerFrameSource {
public:
    using TrackerFrameSource::TrackerFrameSource;
    void readMarkerFrame(KZ::status& result, MarkerFrame& frame, double seconds) override {
        TrackerFrameSource::readMarkerFrame(result, frame, seconds);
        if (result.is_okay()) ++framesRead;
    }
    std::atomic<int> framesRead{0};
};

class TrackerPoseCapture : public PosePageTest {
protected:
    void SetUp() override {
        PosePageTest::SetUp();
        clock = std::make_unique<HoldingClock>();  // in place of the fixture's pinned clock
    }
    void TearDown() override {
        closePage();
        clock.reset();  // last gone: the closing pauses pass at once
        PosePageTest::TearDown();
    }

    // The pose page on the program's tracker link to `ride`.
    void openPage(StreamedRide& ride) {
        ASSERT_TRUE(ride.sim->isReady());
        ports = std::make_unique<ScopedSerialPorts>(std::vector<std::string>{ride.sim->devicePath()});
        front = std::make_unique<tracker_Quarn>();
        KZ::status opened;
        front->open(opened);
        ASSERT_TRUE(opened.is_okay());
        source = std::make_unique<CountedTrackerSource>(*front);
        trackerController = std::make_unique<ActivityPoseController>(*source, trackerFlag);
        fitter.slidingWindowStrokeCount = 60;  // the live capture keeps all its frames
        page = std::make_unique<ActivityPoseWidget>(*trackerController);
        page->resize(1280, 720);
        page->show();
    }

    void closePage() {
        page.reset();
        trackerController.reset();
        source.reset();
        if (front) front->close();
        front.reset();
        ports.reset();
    }

    // Saves the capture under `title` and reads the file back.
    std::unique_ptr<Motion> saveAndReadBack(const QString& title) {
        typeTitle(title);
        page->saveButton->click();
        auto saved = std::make_unique<Motion>();
        saved->set_file_name(toString8(sessionFolder + QStringLiteral("/") + title + QStringLiteral(" (Left).pose")));
        EXPECT_TRUE(saved->read_file().is_okay());
        return saved;
    }

    std::unique_ptr<HoldingClock> clock;
    std::unique_ptr<ScopedSerialPorts> ports;
    std::unique_ptr<tracker_Quarn> front;
    std::unique_ptr<CountedTrackerSource> source;
    CaptureFlag trackerFlag;
    std::unique_ptr<ActivityPoseController> trackerController;
};

// Each hold keeps the interface thread until the capture has read 6 more
// frames (200 ms of the tracker's), so a slow machine makes a hold longer, not
// different; a capture read on the interface thread reads nothing during one,
// and the hold ends on its safety bound, failed.
TEST_F(TrackerPoseCapture, ABusyInterfaceThreadHoldsUpNoReadAndEveryFrameTheFileLacksIsCounted) {
    constexpr int captureFrames = 300;  // 10 s at 30 frames a second
    constexpr int framesPerHold = 6;
    constexpr auto hungAfter = std::chrono::seconds(10);
    StreamedRide ride = streamedRide(Model::t7300);
    openPage(ride);

    std::vector<int> readDuringHolds;
    bool stopped = false;
    QTimer load;
    QObject::connect(&load, &QTimer::timeout, [&] {
        if (stopped) return;
        const int before = source->framesRead;
        const auto hung = std::chrono::steady_clock::now() + hungAfter;
        while (source->framesRead < before + framesPerHold && std::chrono::steady_clock::now() < hung)
            std::this_thread::yield();  // busy, as a page at work keeps it
        readDuringHolds.push_back(source->framesRead - before);
        stopped = readDuringHolds.back() < framesPerHold || page->liveMotion().frameCount() >= captureFrames;
        if (stopped) page->stopButton->click();
    });
    load.start(20);
    page->startButton->click();  // returns when the capture has stopped
    load.stop();
    EXPECT_GE(readDuringHolds.size(), 10u);
    EXPECT_EQ(std::count_if(readDuringHolds.begin(), readDuringHolds.end(),
                            [](int read) { return read < framesPerHold; }),
              0)
        << "holds the capture read less than " << framesPerHold << " frames in";
    // A reading the machine could not keep up with costs frames too, but
    // counted ones: every frame the file lacks is in the lost-frames note.
    const int lost = trackerController->lostFrames();
    EXPECT_EQ(page->lostFramesLabel->isVisible(), lost > 0);

    const auto saved = saveAndReadBack(QStringLiteral("Busy"));
    ASSERT_GE(saved->frameCount(), captureFrames);
    EXPECT_EQ(framesLacking(*saved, ride.period), lost);
}

TEST_F(TrackerPoseCapture, ACaptureHeldUpCountsEveryFrameItsFileLacks) {
    // The reading held while the tracker sends 4 to 18 frames (0.12 to 0.6 s),
    // each once the capture has gone on a while, and once while it sends more
    // than a read keeps.
    struct Hold {
        int atFrame;
        int framesSent;
    };
    constexpr Hold holds[] = {{20, 4}, {45, 8}, {70, 12}, {95, 18}, {110, 36}};
    constexpr int stopAtFrame = 140;
    for (Model model : {Model::norvale, Model::t7300}) {
        SCOPED_TRACE(model == Model::norvale ? "Norvale" : "7300");
        StreamedRide ride = streamedRide(model);
        openPage(ride);
        const int holdsBefore = clock->holds();
        int frames = 0;
        QObject::connect(trackerController.get(), &ActivityPoseController::signalNewMotionDataAvailable, page.get(),
                         [&] {
                             ++frames;
                             for (const Hold& hold : holds)
                                 if (frames == hold.atFrame) clock->holdOtherThread([&sim = *ride.sim, hold] {
                                     const std::size_t until = sim.repliesWritten() + hold.framesSent;
                                     EXPECT_TRUE(sim.waitForRepliesWritten(until, 10000));
                                 });
                             if (frames == stopAtFrame) page->stopButton->click();
                         });
        page->startButton->click();  // returns when the capture has stopped
        EXPECT_EQ(clock->holds() - holdsBefore, static_cast<int>(std::size(holds)));

        const auto saved = saveAndReadBack(model == Model::norvale ? QStringLiteral("Held N") : QStringLiteral("Held T"));
        ASSERT_GE(saved->frameCount(), stopAtFrame - 1);
        const int lacking = framesLacking(*saved, ride.period);
        const int sent = static_cast<int>(
                             std::lround((saved->lastFrame()->frameTime() - saved->firstFrame()->frameTime()) / ride.period)) +
                         1;
        const int counted = trackerController->lostFrames();
        std::printf("%s held up %zu times: %d frames sent, %d saved, %d counted as lost\n",
                    model == Model::norvale ? "Norvale" : "7300", std::size(holds), sent, saved->frameCount(), counted);
        EXPECT_EQ(saved->frameCount() + counted, sent);
        // What the fitter reads under the table says how many, in plain words.
        EXPECT_EQ(page->lostFramesLabel->isVisible(), lacking > 0);
        if (lacking > 0) {
            const QString number = lacking == 1 ? QStringLiteral("1 frame ") : QStringLiteral("%1 frames ").arg(lacking);
            EXPECT_TRUE(page->lostFramesLabel->text().contains(number)) << page->lostFramesLabel->text().toStdString();
        }
        closePage();
    }
}

}  // namespace
}  // namespace quarn::test
