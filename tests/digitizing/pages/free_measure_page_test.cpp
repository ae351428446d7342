// The free measuring page with a scripted probe: a three-point angle and a
// length from the means of the point clouds, each point skipped, a length after
// an angle, points that coincide and a probe that cannot be activated.

#include "digitizing/pages/activity_kro_free_measure_widget.h"
#include "digitizing/pages/kro_grid_free_measure_drawing.h"
#include "digitizing/pages/probe_menu_dialog.h"
#include "resources/resources.h"
#include "tests/core/app/clock_fixture.h"
#include "tests/digitizing/pages/scripted_probe.h"

#include <gtest/gtest.h>
#include <QPushButton>
#include <QSignalSpy>

#include <array>
#include <vector>

namespace quarn::test {
namespace {

using XYZ::vector3;

// Five samples held around `centre`, about a millimetre apart; their mean is
// `centre` exactly for centres with short binary fractions.
std::vector<vector3> cloud(const vector3& centre) {
    // 1/1024 m is about 0.98 mm and a power of two, so for centres such as 0.25 or 1.5 every
    // offset adds and subtracts without rounding, the four offsets cancel, and the mean of the
    // five samples is centre bit for bit; this is what lets the tests compare drawn points with
    // ==.
    const double d = 1.0 / 1024;
    return {centre, centre + vector3{d, 0, 0}, centre - vector3{d, 0, 0}, centre + vector3{0, d, 0},
            centre - vector3{0, d, 0}};
}

// The run replayed for one point: the five samples of cloud(centre), with both flags off.
ScriptedProbe::Run held(const vector3& centre) {
    return {cloud(centre), false, false};
}

// Answers are used up one per point menu; the tests below show that accept keeps the point, skip
// ends the whole measurement, and redo samples the same point again.
const ScriptedProbe::MenuAnswer accept{probeMenuAccept, true};
const ScriptedProbe::MenuAnswer skip{probeMenuSkip, true};
const ScriptedProbe::MenuAnswer redo{probeMenuRedo, true};

class FreeMeasurePage : public PinnedClockTest {
protected:
    void SetUp() override {
        PinnedClockTest::SetUp();
        initResources();
        page.resize(900, 600);
        page.show();
        // Each probe run checks the page mid-capture: the drawing is live, zoomed to a 0.1 view
        // with a 0.005 grid step, both measure buttons are locked and only Stop works. It also
        // records the prompt and the live sample count, so a test can check the order of steps
        // after click() has returned.
        probe.onRun = [this] {
            promptsAtRuns.push_back(page.drawing->statusText());
            liveSamplesAtRuns.push_back(page.drawing->samples().size());
            EXPECT_TRUE(page.drawing->isLive());
            EXPECT_DOUBLE_EQ(page.drawing->viewExtent, 0.1);
            EXPECT_DOUBLE_EQ(page.drawing->gridStep, 0.005);
            EXPECT_FALSE(page.angleButton->isEnabled());
            EXPECT_FALSE(page.lengthButton->isEnabled());
            EXPECT_TRUE(page.stopButton->isEnabled());
        };
    }

    // Each point held on its spot and accepted.
    void script(const std::vector<vector3>& spots) {
        // Runs and answers are appended, so repeated script calls queue points in the order the
        // page will ask for them.
        for (const vector3& spot : spots) {
            probe.runs.push_back(held(spot));
            probe.menuAnswers.push_back(accept);
        }
    }

    // The cast reaches the free-measure points array; a point that is not valid counts as unset,
    // which is how noneSet and the tests recognise a cleared result.
    std::array<vector3, 4> drawnPoints() const { return static_cast<KroGridFreeMeasureDrawing*>(page.drawing)->points; }
    static bool noneSet(const std::array<vector3, 4>& points) {
        for (const vector3& p : points)
            if (p.isValid()) return false;
        return true;
    }

    // This is the state after any ending, whether a result, a skip or an error. Empty queues prove
    // that the page asked for exactly as many runs and menus as were scripted, no more and no
    // fewer.
    void expectIdle() {
        EXPECT_FALSE(page.drawing->isLive());
        EXPECT_FALSE(probe.active);
        EXPECT_TRUE(page.angleButton->isEnabled());
        EXPECT_TRUE(page.lengthButton->isEnabled());
        EXPECT_FALSE(page.stopButton->isEnabled());
        EXPECT_TRUE(probe.runs.empty()) << "every scripted run was used";
        EXPECT_TRUE(probe.menuAnswers.empty()) << "every scripted answer was used";
    }

    ScriptedProbe probe;
    // It is declared after probe because members are built in declaration order and the page is
    // given the probe at construction.
    ActivityKroFreeMeasureWidget page{probe, nullptr};
    std::vector<QString> promptsAtRuns;
    std::vector<std::size_t> liveSamplesAtRuns;
};

TEST_F(FreeMeasurePage, ARightAngleReadsNinetyDegreesAndDrawsBothLegs) {
    const vector3 first{0.25, 0.0, 1.5};
    const vector3 vertex{0.0, 0.0, 1.5};
    // From the vertex the legs are (0.25, 0, 0) and (0, -0.125, -0.25); their dot product is 0, so
    // the reading is exactly 90 even though the third point leaves the plane z = 1.5.
    const vector3 third{0.0, -0.125, 1.25};
    script({first, vertex, third});
    QSignalSpy active(&page, &ActivityCapturePage::signalCaptureActive);
    QSignalSpy inactive(&page, &ActivityCapturePage::signalCaptureInactive);

    page.angleButton->click();

    EXPECT_EQ(page.drawing->statusText(), QStringLiteral("3D Angle is: 90 \u00B0"));
    // An angle is stored as two segments that share the vertex, vertex-first and vertex-third, so
    // the vertex fills two slots.
    EXPECT_EQ(drawnPoints(), (std::array<vector3, 4>{vertex, first, vertex, third}));
    EXPECT_EQ(promptsAtRuns, (std::vector<QString>{"Please Kro the first point of the angle",
                                                   "Please Kro the vertex point of the angle",
                                                   "Please Kro the third point of the angle"}));
    EXPECT_EQ(liveSamplesAtRuns, (std::vector<std::size_t>{0, 0, 0})) << "each point starts on a clear live view";
    ASSERT_EQ(probe.runCalls.size(), 3u);
    for (const ScriptedProbe::RunCall& call : probe.runCalls) {
        EXPECT_FALSE(call.trace) << "a point is held on one spot";
        EXPECT_DOUBLE_EQ(call.distance, 0.005);
    }
    // The three points form one capture, so the other tabs are locked once and unlocked once, not
    // once per point.
    EXPECT_EQ(active.count(), 1);
    EXPECT_EQ(inactive.count(), 1);
    EXPECT_FALSE(page.isDirty()) << "nothing here is saved";
    expectIdle();
}

TEST_F(FreeMeasurePage, ALengthReadsWholeMillimetresRoundedHalfUpAfterTooFewSamplesAreRedone) {
    const vector3 a{0.0, 0.5, 1.5};
    // 0.0625 m is exactly 62.5 mm, so the reading of 63 shows that halves round up.
    const vector3 b{0.0625, 0.5, 1.5};
    std::vector<vector3> fourSamples = cloud(a);
    fourSamples.pop_back();
    // The first run yields only four samples; after the redo answer, the first point is run again
    // with a full cloud before the second point is asked for.
    probe.runs = {{fourSamples, false, false}, held(a), held(b)};
    probe.menuAnswers = {redo, accept, accept};

    page.lengthButton->click();

    // The menu after the four-sample run reports 2 where full clouds report 3.
    EXPECT_EQ(probe.menuCounts, (std::vector<int>{2, 3, 3})) << "four samples are too few for a point";
    EXPECT_EQ(page.drawing->statusText(), QStringLiteral("3D distance is: 63 mm"));
    const std::array<vector3, 4> points = drawnPoints();
    EXPECT_EQ(points[0], a);
    EXPECT_EQ(points[1], b);
    EXPECT_FALSE(points[2].isValid());
    EXPECT_FALSE(points[3].isValid());
    EXPECT_EQ(promptsAtRuns.front(), "Please Kro the first point of the line segment");
    EXPECT_EQ(promptsAtRuns.back(), "Please Kro the second point of the line segment");
    expectIdle();
}

TEST_F(FreeMeasurePage, ASkippedPointEndsTheMeasurementWithItsOwnText) {
    struct Case {
        const char* what;
        bool angle;
        int acceptedBeforeSkip;
        QString text;
    };
    // The skip texts differ in the case of "Kroned" between a skip on the first point and a skip
    // on a later one, so each case pins its text exactly.
    const std::vector<Case> cases = {
        {"first point of the angle", true, 0, "Angle not kroned"},
        {"vertex", true, 1, "Angle not Kroned"},
        {"third point of the angle", true, 2, "Angle not Kroned"},
        {"first end of the segment", false, 0, "Segment not kroned"},
        {"second end of the segment", false, 1, "Segment not Kroned"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The loop reuses the fixture's probe; without this clear, the run count below would also
        // include earlier cases.
        probe.runCalls.clear();
        QSignalSpy active(&page, &ActivityCapturePage::signalCaptureActive);
        QSignalSpy inactive(&page, &ActivityCapturePage::signalCaptureInactive);
        // Accepted points lie 0.1 m apart along x, and the skipped run comes last in the queue.
        for (int i = 0; i < c.acceptedBeforeSkip; ++i) script({{0.1 * i, 0.0, 1.5}});
        probe.runs.push_back(held({0.3, 0.0, 1.5}));
        probe.menuAnswers.push_back(skip);

        (c.angle ? page.angleButton : page.lengthButton)->click();

        EXPECT_EQ(page.drawing->statusText(), c.text);
        EXPECT_EQ(probe.runCalls.size(), static_cast<std::size_t>(c.acceptedBeforeSkip + 1))
            << "no point is asked for after a skipped one";
        EXPECT_TRUE(noneSet(drawnPoints()));
        // Every sample store is empty after a skip, whichever measurement was running.
        for (const auto* samples : {&page.firstAngleSamples, &page.secondAngleSamples, &page.thirdAngleSamples,
                                    &page.firstSegmentSamples, &page.secondSegmentSamples})
            EXPECT_TRUE(samples->empty());
        EXPECT_EQ(active.count(), 1);
        EXPECT_EQ(inactive.count(), 1) << "the other tabs are unlocked again";
        expectIdle();
    }
}

TEST_F(FreeMeasurePage, ALengthAfterAnAngleShowsOnlyTheLength) {
    script({{0.25, 0.0, 1.5}, {0.0, 0.0, 1.5}, {0.0, 0.25, 1.5}});
    page.angleButton->click();
    ASSERT_EQ(page.drawing->statusText(), QStringLiteral("3D Angle is: 90 \u00B0"));

    // The segment is 0.125 m long, which reads as 125 mm. Starting it must drop the angle's
    // samples and its second leg.
    script({{0.0, 0.0, 1.5}, {0.0, 0.125, 1.5}});
    page.lengthButton->click();

    EXPECT_EQ(page.drawing->statusText(), QStringLiteral("3D distance is: 125 mm"));
    EXPECT_TRUE(page.firstAngleSamples.empty());
    EXPECT_FALSE(drawnPoints()[2].isValid()) << "the angle's second leg is gone";
    EXPECT_FALSE(drawnPoints()[3].isValid());
    expectIdle();
}

TEST_F(FreeMeasurePage, CoincidentPointsGiveNoAngleAndAZeroLength) {
    const vector3 p{0.125, 0.25, 1.5};
    const vector3 q{0.0, 0.25, 1.5};
    struct Case {
        const char* what;
        bool angle;
        std::vector<vector3> spots;
        QString text;
    };
    const std::vector<Case> cases = {
        {"first point on the vertex", true, {p, p, q}, QStringLiteral("3D Angle is: -")},
        {"third point on the vertex", true, {q, p, p}, QStringLiteral("3D Angle is: -")},
        {"all three on one spot", true, {p, p, p}, QStringLiteral("3D Angle is: -")},
        {"both ends on one spot", false, {p, p}, QStringLiteral("3D distance is: 0 mm")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script(c.spots);
        (c.angle ? page.angleButton : page.lengthButton)->click();
        EXPECT_EQ(page.drawing->statusText(), c.text);
        // points[1] is the first point of an angle but the second end of a length; in the length
        // case both ends are p, so spots[0] fits both layouts.
        EXPECT_EQ(drawnPoints()[1], c.spots[0]) << "the measured points are still drawn";
        expectIdle();
    }
}

TEST_F(FreeMeasurePage, AProbeThatCannotBeActivatedShowsTheErrorAndClearsTheLastResult) {
    for (bool angle : {true, false}) {
        SCOPED_TRACE(angle ? "angle" : "length");
        probe.connectAnswer = true;
        // A successful length is measured first, so there is a result for the failed activation to
        // clear; the loop scripts it again on each pass because the first pass uses up its runs.
        script({{0.0, 0.0, 1.5}, {0.0, 0.0625, 1.5}});
        page.lengthButton->click();
        ASSERT_EQ(page.drawing->statusText(), QStringLiteral("3D distance is: 63 mm"));

        probe.connectAnswer = false;
        QSignalSpy active(&page, &ActivityCapturePage::signalCaptureActive);
        // nowMs is the pinned clock, so its advance measures exactly how long the page waited with
        // the error shown.
        const std::int64_t before = nowMs;
        const std::size_t runsBefore = probe.runCalls.size();

        (angle ? page.angleButton : page.lengthButton)->click();

        EXPECT_EQ(page.drawing->statusText(), "Error activating Kro");
        EXPECT_EQ(nowMs - before, 1000) << "the error stays readable for a second";
        EXPECT_EQ(probe.runCalls.size(), runsBefore) << "nothing is sampled";
        // With activation failing, no capture starts at all, so no active signal is emitted.
        EXPECT_EQ(active.count(), 0) << "the other tabs were never locked";
        EXPECT_TRUE(noneSet(drawnPoints()));
        EXPECT_TRUE(page.firstSegmentSamples.empty());
        expectIdle();
    }
}

}  // namespace
}  // namespace quarn::test
