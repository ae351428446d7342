// The probe capture machinery over the real tracker front, with a simulated 7300
// on a pseudo-terminal: the fitter traces an item with the probe held down, then
// answers the probe menu by tilting the probe and releasing its button.

#include "tests/digitizing/pages/kro_capture_page.h"
#include "tests/support/isolated_environment.h"
#include "tests/tracker/pause_skipping_clock.h"
#include "tests/tracker/sim/scripted_probe_7300.h"
#include "tests/tracker/sim/simulated_tracker.h"
#include "tracker/tracker_quarn.h"

#include <gtest/gtest.h>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace quarn::test {
namespace {

using XYZ::vector3;

// The tracker's probe, with the menu positions it reported; a menu that hears
// nothing usable for long fails the test and is skipped instead of hanging.
class WatchedTrackerProbe : public TrackerKroProbe {
public:
    using TrackerKroProbe::TrackerKroProbe;
    int menuIndex(int count, bool& released) override {
        if (beforeReading) beforeReading();
        const int position = TrackerKroProbe::menuIndex(count, released);
        if (position >= 0) positions.push_back(position);
        if (position == -2 && ++notReady == 100) {
            ADD_FAILURE() << "the probe stopped answering the menu";
            released = true;
            return 0;
        }
        return position;
    }
    std::vector<int> positions;
    int notReady = 0;
    std::function<void()> beforeReading;
};

ProbeStep tilted(const vector3& u, int button) {
    ProbeStep step = button ? pressedAt(40.0) : releasedAt(40.0);
    step.u = u;
    return step;
}

class ProbeCaptureOnTracker : public IsolatedTest {
protected:
    // The pauses after an item and the trackers' closing pauses pass at once.
    PauseSkippingClock clock;
};

TEST_F(ProbeCaptureOnTracker, TheMenuIsAnsweredByTiltingTheProbeAndReleasingItsButton) {
    const vector3 towardsAccept{0.0, 1.0, 0.0};  // along the opposite of the tracker's third axis
    const vector3 towardsSkip{0.0, -1.0, 0.0};
    struct Case {
        const char* what;
        vector3 finalTilt;
        bool accepted;
        int finalPosition;
    };
    for (const Case& c :
         {Case{"tilt to Accept", towardsAccept, true, 2}, Case{"tilt to Skip", towardsSkip, false, 0}}) {
        SCOPED_TRACE(c.what);
        // The frame the start reads, the probe resting, a trace 10 mm a frame
        // with the button held, the release; then the menu: held while tilted
        // one way and the other, released at the end.
        std::vector<ProbeStep> steps = {releasedAt(0.0), releasedAt(-50.0), releasedAt(-40.0)};
        for (int x = 0; x <= 40; x += 10) steps.insert(steps.end(), 2, pressedAt(x));
        steps.insert(steps.end(), 3, releasedAt(40.0));
        const vector3 firstTilt = c.accepted ? towardsSkip : towardsAccept;
        steps.insert(steps.end(), 3, tilted(firstTilt, 1));
        steps.insert(steps.end(), 4, tilted(c.finalTilt, 1));
        steps.insert(steps.end(), 4, tilted(c.finalTilt, 0));
        auto protocol = std::make_unique<ScriptedProbe7300>(steps);
        protocol->burstGapMs = 30;

        SimulatedTracker sim(std::move(protocol));
        ASSERT_TRUE(sim.isReady());
        ScopedSerialPorts ports({sim.devicePath()});
        tracker_Quarn front;
        KZ::status opened;
        front.open(opened);
        ASSERT_TRUE(opened.is_okay());

        WatchedTrackerProbe probe(front);
        KroCapturePage page(probe);
        page.show();
        ASSERT_TRUE(page.activateProbe(0.3, 0.01));
        EXPECT_TRUE(front.isProbeReady());

        std::vector<vector3> points;
        const bool accepted = page.collectPoints(QStringLiteral("the saddle contour"), points, 3, 10, true, false);
        page.standbyProbe();

        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(page.dirtyBit, c.accepted);
        ASSERT_FALSE(probe.positions.empty());
        EXPECT_EQ(probe.positions.back(), c.finalPosition);
        EXPECT_NE(std::find(probe.positions.begin(), probe.positions.end(), 2 - c.finalPosition), probe.positions.end())
            << "the probe first pointed at the other end";
        if (c.accepted) {
            // At least 10 mm apart, from the held part of the trace only.
            ASSERT_GE(points.size(), 3u);
            for (std::size_t i = 0; i < points.size(); ++i) {
                EXPECT_GE(points[i].x, -0.0001);
                EXPECT_LE(points[i].x, 0.0401);
                if (i > 0) {
                    EXPECT_GE(points[i].x - points[i - 1].x, 0.0099);
                }
            }
            EXPECT_EQ(page.drawing->statusText(), "Putting the Kro on standby...");
        } else {
            EXPECT_TRUE(points.empty());
        }
        EXPECT_FALSE(front.isProbeReady());
        EXPECT_EQ(page.resultsComputed, 1);
        EXPECT_TRUE(page.actionButton->isEnabled());
    }
}

TEST_F(ProbeCaptureOnTracker, ATrackerUnpluggedWhileTheMenuWaitsEndsTheItemNamingIt) {
    // A trace with the button held, the release, then the probe tilted with
    // its button held while the menu waits.
    std::vector<ProbeStep> steps = {releasedAt(0.0), releasedAt(-50.0), releasedAt(-40.0)};
    for (int x = 0; x <= 40; x += 10) steps.insert(steps.end(), 2, pressedAt(x));
    steps.insert(steps.end(), 3, releasedAt(40.0));
    steps.insert(steps.end(), 40, tilted({0.0, 1.0, 0.0}, 1));
    auto protocol = std::make_unique<ScriptedProbe7300>(steps);
    protocol->burstGapMs = 30;
    SimulatedTracker sim(std::move(protocol));
    ASSERT_TRUE(sim.isReady());
    ScopedSerialPorts ports({sim.devicePath()});
    tracker_Quarn front;
    KZ::status opened;
    front.open(opened);
    ASSERT_TRUE(opened.is_okay());
    const QString name = QString::fromStdString(front.activeDriver()->name);

    WatchedTrackerProbe probe(front);
    probe.beforeReading = [&] {
        if (probe.positions.size() == 2) sim.vanish();
    };
    KroCapturePage page(probe);
    page.show();
    ASSERT_TRUE(page.activateProbe(0.3, 0.01));
    EXPECT_TRUE(probe.lostTrackerName().isEmpty());

    std::vector<vector3> points;
    EXPECT_FALSE(page.collectPoints(QStringLiteral("the saddle contour"), points, 3, 10, true, false));
    EXPECT_TRUE(points.empty());
    EXPECT_EQ(probe.lostTrackerName(), name);
    EXPECT_EQ(page.drawing->statusText(), QStringLiteral("The connection to the %1 tracker was lost").arg(name));
    EXPECT_TRUE(page.abortRequested);
    EXPECT_LE(probe.notReady, 1) << "the menu went on asking a lost probe";
    page.standbyProbe();
    EXPECT_TRUE(probe.lostTrackerName().isEmpty());
    EXPECT_TRUE(page.actionButton->isEnabled());
}

}  // namespace
}  // namespace quarn::test
