// Probe sampling against simulated trackers on pseudo-terminals: connecting the
// probe on each tracker kind, points by distance and for one location, the
// pointing menu, the beeps, warning data and reads that fail while the button is held.

#include "tracker/probe_sampling.h"
#include "tests/support/isolated_environment.h"
#include "tests/tracker/norvale_test_sim.h"
#include "tests/tracker/pause_skipping_clock.h"
#include "tests/tracker/sim/scripted_probe_7300.h"
#include "tests/tracker/sim/simulated_tracker.h"
#include "tests/tracker/sim/t7300_sim.h"
#include "tracker/pod_description.h"
#include "tracker/tracker3d_wait.h"
#include "tracker/tracker_environment.h"
#include "tracker/tracker_quarn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using quarn::tracker_Quarn;
using quarn::test::pressedAt;
using quarn::test::ProbeStep;
using quarn::test::releasedAt;
using quarn::test::ScopedSerialPorts;
using quarn::test::ScriptedProbe7300;
using quarn::test::SimulatedTracker;
using XYZ::vector3;

// Status of a simulated frame meant to count as a good reading; steps pass either this or
// `warning` as their status.
constexpr unsigned okay = 0x1000;
constexpr unsigned warning = 0x0800;  // the 7300's own warning bit

// Each test runs in an isolated environment whose pod folder is the test's scratch folder and
// whose two beeps only increment counters.
class ProbeSampling : public quarn::test::IsolatedTest {
protected:
    // First made, last gone: the trackers' closing pauses pass at once.
    quarn::test::PauseSkippingClock clock;

    void SetUp() override {
        IsolatedTest::SetUp();
        quarn::TrackerEnvironment environment;
        // The pod folder is the scratch folder with a trailing slash, which is where writeProbePod
        // puts the Norvale's pod.
        environment.podsFolder = [this] { return scratch().string() + "/"; };
        environment.beepHigh = [this] { ++highBeeps; };
        environment.beepLow = [this] { ++lowBeeps; };
        // The environment is global, and its lambdas capture this fixture, so TearDown must
        // replace it before the fixture is gone.
        quarn::setTrackerEnvironment(environment);
    }
    void TearDown() override {
        // The front end is destroyed first, while the port list and simulated device it opened
        // still exist. The port list is then restored before the device is destroyed.
        front.reset();
        ports.reset();
        sim.reset();
        // Clears the global environment so no later test beeps into this destroyed fixture or
        // reads its scratch folder.
        quarn::setTrackerEnvironment({});
        IsolatedTest::TearDown();
    }

    // Replaces any earlier tracker with a new simulated one speaking `protocol`, lists its device
    // as the only serial port, and opens a fresh front end on it; a failed open aborts the test.
    void openOn(std::unique_ptr<quarn::test::SimProtocol> protocol) {
        front.reset();
        ports.reset();  // restores the variable before the next one saves it
        // Assigning the new device destroys the previous one only after the front end and port
        // list that used it are gone.
        sim = std::make_unique<SimulatedTracker>(std::move(protocol));
        ASSERT_TRUE(sim->isReady());
        ports = std::make_unique<ScopedSerialPorts>(std::vector<std::string>{sim->devicePath()});
        front = std::make_unique<tracker_Quarn>();
        KZ::status result;
        // The open runs under runFast so the pauses it makes pass without real waiting.
        clock.runFast([&] { front->open(result); });
        ASSERT_TRUE(result.is_okay());
    }
    // A 7300 with the probe connected; the first step is the frame the start itself reads.
    void connect7300(std::vector<ProbeStep> steps) {
        // The prepended released frame is the one the connect consumes, so the caller's first step
        // is the first frame a test reads.
        steps.insert(steps.begin(), releasedAt(0.0));
        openOn(std::make_unique<ScriptedProbe7300>(std::move(steps)));
        ASSERT_TRUE(front->ConnectProbe());
        ASSERT_TRUE(front->isProbeReady());
    }

    int highBeeps = 0;
    int lowBeeps = 0;
    std::unique_ptr<SimulatedTracker> sim;
    std::unique_ptr<ScopedSerialPorts> ports;
    std::unique_ptr<tracker_Quarn> front;
};

// Converts each x from metres to millimetres, rounded to a tenth: 0.012 gives 120 after scaling
// and rounding, then 12.0.
std::vector<double> xsInMm(const std::vector<vector3>& points) {
    std::vector<double> xs;
    for (const vector3& p : points) xs.push_back(std::round(p.x * 10000.0) / 10.0);
    return xs;
}

// Connecting must leave the probe tool at slot 1, named and with four markers, and must not leave
// the tracker streaming.
TEST_F(ProbeSampling, ConnectingOnThe7300DefinesTheProbeToolAtSlotOne) {
    connect7300({});
    EXPECT_EQ(KZ::probe_body_slot(), 1);
    EXPECT_EQ(front->probeBody().name, "QuarnW01");
    EXPECT_EQ(front->probeBody().serial_number, "000000");
    EXPECT_EQ(front->probeBody().marker_ids.size(), 4u);
    EXPECT_FALSE(front->isStreaming());
    // The search starts at the last `sv 3` sent, so the tool name and `b1` have to follow it
    // rather than appear anywhere earlier in the session.
    const std::string sent = sim->received();
    const std::size_t sv = sent.rfind("sv 3\r");
    ASSERT_NE(sv, std::string::npos);
    EXPECT_NE(sent.find("tc B QuarnW01\r", sv), std::string::npos) << sent;
    EXPECT_NE(sent.find("b1\r", sv), std::string::npos);

    // A front end that was never opened refuses to connect, is never probe-ready, and reports
    // failure when asked for a datum.
    tracker_Quarn unconnected;
    EXPECT_FALSE(unconnected.ConnectProbe());
    EXPECT_FALSE(unconnected.isProbeReady());
    KZ::status result;
    KZ::tracker3d_datum datum;
    unconnected.GetLatestProbeDatum(result, datum, 1.0);
    EXPECT_EQ(result.value(), KZ::status_failure);
}

TEST_F(ProbeSampling, PointsAreKeptAtLeastTheDistanceApartWhileTheButtonIsHeld) {
    // Positions 4 mm apart; the one at 24 mm is a warning, so 28 mm comes next.
    std::vector<ProbeStep> steps = {releasedAt(-50.0), releasedAt(-40.0)};
    // The pressed burst runs 0, 4, …, 40 mm: eleven frames, with the one at 24 mm flagged as a
    // warning.
    for (int x = 0; x <= 40; x += 4) steps.push_back(pressedAt(x, x == 24 ? warning : okay));
    // The release frames after the burst end the sampling.
    steps.push_back(releasedAt(100.0));
    steps.push_back(releasedAt(100.0));
    connect7300(steps);

    std::vector<vector3> points;
    std::vector<std::pair<int, vector3>> handed;
    // A distinctive pointer value that is only compared, to check that the sampler hands `page`
    // unchanged to the callback.
    QObject* page = reinterpret_cast<QObject*>(0x1234);
    const int kept = quarn::ProbeSamplePoints(
        *front, points, 0.01,
        [&](int index, const vector3& point, QObject* from) {
            EXPECT_EQ(from, page);
            handed.emplace_back(index, point);
            return true;
        },
        page, true);
    // With 0.01 m, points must be at least 10 mm apart. Tracing it: 0 is kept; 4 and 8 are too
    // close; 12 is kept; 16 and 20 are too close; 24 is a warning; 28 is kept, 16 mm from 12; 32
    // and 36 are too close; 40 is kept.
    EXPECT_EQ(kept, 4);
    EXPECT_EQ(xsInMm(points), (std::vector<double>{0, 12, 28, 40}));
    ASSERT_EQ(handed.size(), 4u);
    EXPECT_EQ(handed[1].first, 1);
    EXPECT_NEAR(handed[1].second.y, 0.012, 1e-9);  // handed on as (z, x, y)
    EXPECT_NEAR(handed[1].second.x, 1.5, 1e-9);
    EXPECT_EQ(highBeeps, 10);  // one per pressed frame, the warning one low
    EXPECT_EQ(lowBeeps, 1);
    // A sampling that ends on a release leaves the probe ready for the next one.
    EXPECT_TRUE(front->isProbeReady());
}

TEST_F(ProbeSampling, ACallbackThatAnswersNoEndsTheSampling) {
    std::vector<ProbeStep> steps;
    for (int x = 0; x <= 40; x += 10) steps.push_back(pressedAt(x));
    connect7300(steps);
    std::vector<vector3> points;
    const int kept = quarn::ProbeSamplePoints(
        *front, points, 0.001, [](int index, const vector3&, QObject*) { return index < 1; }, nullptr, false);
    // The point whose callback answered no is still kept and counted.
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(xsInMm(points), (std::vector<double>{0, 10}));
}

TEST_F(ProbeSampling, ALocationKeepsOnlyPointsCloseToTheLastKeptOne) {
    std::vector<ProbeStep> steps = {releasedAt(-50.0)};
    for (double x : {0.0, 3.0, 9.0, 6.0}) steps.push_back(pressedAt(x));
    steps.push_back(pressedAt(5.0, warning));
    steps.push_back(pressedAt(4.0));
    steps.push_back(releasedAt(4.0));
    steps.push_back(releasedAt(4.0));
    connect7300(steps);

    std::vector<vector3> points;
    int calls = 0;
    const int kept = quarn::ProbeSamplePointsForALocation(
        *front, points, 0.005, [&](int, const vector3&, QObject*) { return ++calls > 100; }, nullptr);
    // With 5 mm around the last kept point: 0 is kept; 3 is kept; 9 is 6 mm from 3 and dropped; 6
    // is kept; the 5 mm frame is a warning and beeps low; 4 is 2 mm from 6 and kept.
    EXPECT_EQ(kept, 4);
    EXPECT_EQ(xsInMm(points), (std::vector<double>{0, 3, 6, 4}));
    EXPECT_EQ(calls, 4);  // its answer does not end the sampling
    EXPECT_EQ(lowBeeps, 1);
}

TEST_F(ProbeSampling, AReadFailureWhileTheButtonIsHeldDropsThePoints) {
    struct Case {
        const char* sampler;
        bool location;
        bool runningAfter;  // only the distance sampler restarts the 7300 without markers
    };
    for (const Case& c : {Case{"by distance", false, true}, Case{"for a location", true, false}}) {
        SCOPED_TRACE(c.sampler);
        clock.runFastWhileIdle(false);
        // The burst ends while the button is still down; the reads after it time out.
        connect7300({pressedAt(0.0), pressedAt(20.0), pressedAt(40.0)});
        clock.runFastWhileIdle(true);
        std::vector<vector3> points;
        const int kept = c.location ? quarn::ProbeSamplePointsForALocation(*front, points, 1.0, {}, nullptr)
                                    : quarn::ProbeSamplePoints(*front, points, 0.001, {}, nullptr, false);
        // Points gathered before the failure (the press at 0 mm would qualify) are dropped as
        // well, and -2 is returned.
        EXPECT_EQ(kept, -2);
        EXPECT_TRUE(points.empty());
        EXPECT_FALSE(front->isProbeReady());
        EXPECT_EQ(front->t7300().is_running(), c.runningAfter);
        // After the failure, a new sampling is refused at once with -2 because the probe is no
        // longer ready.
        EXPECT_EQ(quarn::ProbeSamplePoints(*front, points, 0.001, {}, nullptr, false), -2);
        // Reset here so each case connects a fresh front end and the second case's clock switch
        // applies before it is created.
        front.reset();
    }
}

TEST_F(ProbeSampling, TheMenuIndexFollowsTheProbeAxisAndSeesTheRelease) {
    const vector3 along{0.0, 1.0, 0.0};
    auto pointing = [](vector3 u, int button, unsigned status = okay) {
        ProbeStep step;
        step.u = u;
        step.button = button;
        step.status = status;
        return step;
    };
    const double nan = std::nan("");
    connect7300({pointing(along, 1), pointing({0.0, -1.0, 0.0}, 1), pointing({1.0, 0.0, 0.0}, 0),
                 pointing({1.0, 0.0, 0.0}, 0), pointing(along, 1, warning), pointing({nan, nan, nan}, 0),
                 pointing(along, 0)});
    // Menu directions are measured against the probe axis reversed.
    const vector3 axis = -1.0 * front->axis3;
    struct Expected {
        int index;
        bool released;
    };
    // A warning, and an axis the tracker could not compute, are no reading.
    const Expected expected[] = {{2, false}, {0, false}, {1, true}, {1, false}, {-1, false}, {-1, false}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        // Set to true before each call, so a false shows that the call itself wrote it.
        bool released = true;
        EXPECT_EQ(quarn::ProbeMenuIndex(*front, 3, axis, released), expected[i].index);
        EXPECT_EQ(released, expected[i].released);
    }
    front->stopStreaming();
    bool released = true;
    // With streaming stopped, the menu returns -2 and does not touch `released`.
    EXPECT_EQ(quarn::ProbeMenuIndex(*front, 3, axis, released), -2);
    EXPECT_TRUE(released) << "left as it was";
}

// A probe of our own for the Norvale: three markers, the tip 100 mm below them.
void writeProbePod(const std::string& path) {
    std::ofstream out(path);
    // Marker ids 31–33 and their 100 mm offsets along X and Y match the markers the simulated
    // Norvale reports.
    out << "%Datmat{\n| encoding:\tUTF-8\n| syntax:\t1.0\n| }%Datmat\n"
           "body{\n| name:\tQuarn_Kro\n| arrangement:\t3\n| must_see:\t3\n"
           "| reference_point{\n| | X:\t0\n| | Y:\t0\n| | Z:\t-100\n| | }reference_point\n"
           "| axes[\n| | axis{\n| | | X:\t1\n| | | Y:\t0\n| | | Z:\t0\n| | | }axis\n"
           "| | axis{\n| | | X:\t0\n| | | Y:\t1\n| | | Z:\t0\n| | | }axis\n| | ]axes\n"
           "| marker_XYZs[\n"
           "| | marker{\n| | | id:\t31\n| | | X:\t0\n| | | Y:\t0\n| | | Z:\t0\n| | | }marker\n"
           "| | marker{\n| | | id:\t32\n| | | X:\t100\n| | | Y:\t0\n| | | Z:\t0\n| | | }marker\n"
           "| | marker{\n| | | id:\t33\n| | | X:\t0\n| | | Y:\t100\n| | | Z:\t0\n| | | }marker\n"
           "| | ]marker_XYZs\n| }body\n";
}

TEST_F(ProbeSampling, OnTheNorvaleTheProbeComesFromItsPodAndNeedsAProbeReply) {
    struct Case {
        const char* what;
        bool pod;
        int probeByte;  // -1: the Norvale never reports a probe
        bool connects;
    };
    const Case cases[] = {
        {"pod and probe", true, 1, true},
        {"no pod file", false, 1, false},
        {"no probe reply", true, -1, false},
    };
    const vector3 shift{0.05, -0.1, 0.6};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The pod is removed before every case so one written earlier cannot make the no-pod case
        // connect.
        const std::string pod = scratch().string() + "/Quarn_Kro.dat";
        std::remove(pod.c_str());
        if (c.pod) writeProbePod(pod);
        auto protocol = quarn::test::norvaleWithTestModel();
        protocol->probeByte = c.probeByte;
        // The simulated markers sit 0.1 apart along x and y from `shift`, the same layout as the
        // pod's 100 mm offsets.
        protocol->markers = {{31, {shift.x, shift.y, shift.z}},
                             {32, {shift.x + 0.1, shift.y, shift.z}},
                             {33, {shift.x, shift.y + 0.1, shift.z}}};
        openOn(std::move(protocol));
        ASSERT_TRUE(front->isNorvaleActive());

        EXPECT_EQ(front->ConnectProbe(), c.connects);
        EXPECT_EQ(front->isProbeReady(), c.connects);
        if (c.connects) {
            // On the Norvale the probe takes slot 0, not slot 1 as on the 7300.
            EXPECT_EQ(KZ::probe_body_slot(), 0);
            // The frames of the settling period come first and carry no pose.
            KZ::status result;
            KZ::tracker3d_datum datum;
            // Up to 20 reads are allowed for a datum with a pose, and every read itself must
            // succeed.
            for (int read = 0; read < 20 && !datum.status.is_okay(); ++read) {
                front->GetLatestProbeDatum(result, datum, 2.0);
                ASSERT_EQ(result.value(), KZ::status_okay);
            }
            EXPECT_EQ(datum.status.value(), KZ::status_okay);
            EXPECT_EQ(datum.frame, 1);  // the button
            EXPECT_NEAR(datum.position.x, shift.x, 1e-4);
            // The tip is 100 mm below the markers, so its z is the markers' z minus 0.1.
            EXPECT_NEAR(datum.position.z, shift.z - 0.1, 1e-4);
            EXPECT_GE(highBeeps, 1);
        }
        front.reset();
    }
}

}  // namespace
