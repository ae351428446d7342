// A fitter measures on the main window's Free Measure page with the program's
// own tracker link: a simulated 7300 on a pseudo-terminal whose probe is held
// on each end of a length and answers the probe menu by tilt and release, or by
// the mouse while it waits on a probe the tracker lost.

#include "tests/e2e/probe_program_fixture.h"

#include <gtest/gtest.h>
#include <QFile>

#include <vector>

namespace {

using quarn::test::described;
using quarn::test::named;
using quarn::test::until;
using XYZ::vector3;

// The probe held still on a spot: a few samples around it, whose mean is the spot.
std::vector<vector3> heldOn(const vector3& spot) {
    const double d = 0.001;
    return {spot, spot + vector3(d, 0, 0), spot - vector3(d, 0, 0), spot + vector3(0, 0, d), spot - vector3(0, 0, d)};
}

class FreeMeasureProgramTest : public quarn::test::ProbeProgramTest {
protected:
    // The main window's Free Measure page, asked to measure a length.
    void startLength() {
        const std::optional<QString> mainWindow = startWithTracker();
        ASSERT_TRUE(mainWindow) << program.readAll().constData() << log().toStdString();
        ASSERT_TRUE(clickOn(described("Free Measure"))) << screen();
        ASSERT_TRUE(clickOn(named("push button", "Kro a Length"))) << screen();
    }
};

TEST_F(FreeMeasureProgramTest, ALengthHeldEndByEndShowsItsDistance) {
    ASSERT_NO_FATAL_FAILURE(startLength());
    const vector3 first{0.100, 0.200, 1.500};
    const vector3 second = first + vector3(0.250, 0.0, 0.0);
    struct End {
        const char* prompt;
        vector3 spot;
    };
    for (const End& end :
         {End{"the first point of the line segment", first}, End{"the second point of the line segment", second}}) {
        SCOPED_TRACE(end.prompt);
        ASSERT_TRUE(waitForStatus(QStringLiteral("Please Kro ") + end.prompt)) << screen();
        ASSERT_NO_FATAL_FAILURE(trace(heldOn(end.spot)));
        ASSERT_NO_FATAL_FAILURE(answerMenu("Accept"));
    }
    EXPECT_TRUE(waitForStatus("3D distance is: 250 mm")) << screen();
}

// The menu waits on the lost probe, asking it again only after a short wait
// each time (ProbeMenu.AProbeThatIsNotReadyIsAskedAgainAfterAShortWait), and
// still takes the fitter's mouse.
TEST_F(FreeMeasureProgramTest, MenuWaitingOnALostProbeStillTakesTheMouse) {
    ASSERT_NO_FATAL_FAILURE(startLength());
    ASSERT_TRUE(waitForStatus("Please Kro the first point of the line segment")) << screen();
    ASSERT_NO_FATAL_FAILURE(trace(heldOn({0.1, 0.2, 1.5})));
    ASSERT_TRUE(reader->waitFor(named("push button", "Redo"), stepMs)) << "no probe menu\n" << screen();

    // The tracker loses the probe: after its read time the program gives the
    // probe up and quiets the tracker, and the menu waits on a probe that is
    // not ready.
    sim->takeReceived();
    sim->setSilent(true);
    ASSERT_TRUE(sim->waitForBytes("b0\r", stepMs)) << sim->received();

    // The fitter skips the point with the mouse.
    ASSERT_TRUE(clickOn(named("push button", "Skip"))) << screen();
    EXPECT_TRUE(waitForStatus("Segment not kroned")) << screen();
}

}  // namespace
