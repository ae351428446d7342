// A fitter measures on the main window's Free Measure page with the program's
// own tracker link: a simulated 7300 on a pseudo-terminal whose probe is held
// on each end of a length and answers the probe menu by tilt and release. And
// the program stays idle while the menu waits on a probe the tracker lost.

#include "tests/e2e/probe_program_fixture.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QFile>

#include <unistd.h>

#include <cstdio>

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

// The processor time (user and system) the process has used so far, in seconds.
double processorSeconds(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return -1.0;
    const QByteArray line = stat.readAll();
    // The fields after the command name, which may hold blanks: the state, ...,
    // utime and stime (the 14th and 15th fields of the line).
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return -1.0;
    return (fields[11].toDouble() + fields[12].toDouble()) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

class FreeMeasureProgramTest : public quarn::test::ProbeProgramTest {
protected:
    QString log() const { return QString::fromUtf8(file("log0.txt")); }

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

TEST_F(FreeMeasureProgramTest, MenuWaitingOnALostProbeLeavesTheProcessorIdle) {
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

    // Nothing but the menu runs in the program while its time is measured.
    constexpr int windowMs = 3000;
    const double before = processorSeconds(program.processId());
    QElapsedTimer window;
    window.start();
    until([&] { return window.elapsed() >= windowMs; }, 2 * windowMs);
    const double used = processorSeconds(program.processId()) - before;
    const double share = used / (static_cast<double>(window.elapsed()) / 1000.0);
    ASSERT_GE(before, 0.0) << "the program's processor time cannot be read";
    RecordProperty("menuProcessorShare", QString::number(share, 'f', 4).toStdString());
    std::printf("The waiting menu used %.1f %% of a core over %.1f s\n", share * 100.0, window.elapsed() / 1000.0);
    EXPECT_LT(share, 0.05);

    // The fitter skips the point with the mouse.
    ASSERT_TRUE(clickOn(named("push button", "Skip"))) << screen();
    EXPECT_TRUE(waitForStatus("Segment not kroned")) << screen();
}

}  // namespace
