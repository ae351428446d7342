// A fitter captures a rider on the session's pose page with the program's own
// tracker link: a simulated 7300 on a pseudo-terminal streams a rider of known
// construction at 30 frames a second. The table shows the construction's
// cadence and segment lengths, the capture is saved as "Ride" into the session
// folder, and after a restart it loads into column 1 with the same texts. The
// program's processor use while capturing is measured and reported.

#include "core/records/record_io.h"
#include "motion/motion.h"
#include "tests/e2e/reader_program_fixture.h"
#include "tests/motion/synthetic_ride.h"
#include "tests/tracker/sim/t7300_sim.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

using quarn::test::Accessible;
using quarn::test::described;
using quarn::test::named;
using quarn::test::processorSeconds;
using quarn::test::RideConstruction;
using quarn::test::typeInto;
using quarn::test::until;

// The 7300's wired harness, as the program asks for it by default.
constexpr int wiredHarnessIds[quarn::harnessMarkerCount] = {0, 1, 2, 17, 18, 48, 49, 50};

class PoseProgramTest : public quarn::test::ReaderProgramTest {
protected:
    void SetUp() override {
        ReaderProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        auto protocol = std::make_unique<quarn::test::T7300Sim>();
        // A long ride, so that no capture reaches its end and starts over.
        construction.seconds = 120.0;
        const auto ride = quarn::test::syntheticRide(construction);
        for (const quarn::MotionFrame* f = ride->firstFrame(); f != nullptr; f = ride->nextFrame(f)) {
            auto& shown = protocol->ride.emplace_back();
            for (int m = 0; m < quarn::harnessMarkerCount; ++m) {
                const XYZ::vector3 mm = f->position(m) * 1000.0;
                shown[wiredHarnessIds[m]] = {mm.x, mm.y, mm.z, f->samples[static_cast<std::size_t>(m)].time};
            }
        }
        protocol->burstFrames = 600;  // 20 s at 30 a second
        protocol->burstGapMs = 33;
        ASSERT_NO_FATAL_FAILURE(plugInTracker(std::move(protocol)));
    }

    // The texts of a table row: the labels after its title, without colour.
    QStringList row(const QString& title) {
        const std::vector<Accessible> shown = reader->read();
        QStringList cells;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (shown[i].role != "label" || shown[i].name != title) continue;
            for (std::size_t k = i + 1; k < shown.size() && k <= i + 3; ++k) {
                cells << QString(shown[k].name).remove(QRegularExpression(QStringLiteral("<[^>]*>")));
            }
            break;
        }
        return cells;
    }

    // A new client, bike frame and session "Pose fit", then the session's pose
    // page; the path of the session folder below the data root.
    std::optional<QString> openPoseSession(const QString& mainWindow) {
        const QString client = QStringLiteral("ann@example.com/");
        const QString bikeFrame = client + "Alpha_Beta_" + QString::number(QDate::currentDate().year()) + "_56_Road/";
        const QString session = bikeFrame + "Pose fit/";
        if (!createRecord(mainWindow, "New Client", {"Ann", "+Tab", "Smith", "+Tab", "+Tab", "ann@example.com"},
                          client + "info.client") ||
            !createRecord(mainWindow, "New Bike Frame", {"+Tab", "+Tab", "Alpha", "+Tab", "Beta", "+Tab", "+Tab", "56"},
                          bikeFrame + "info.bike") ||
            !createRecord(mainWindow, "New Session", {"Pose fit"}, session + "info.session") ||
            !clickOn(described("Pose Capture")) || !reader->waitFor(named("push button", "Start Capture"), stepMs)) {
            return std::nullopt;
        }
        return session;
    }

    // How often the log says an analysis was made.
    int analysesLogged() const { return log().count(QStringLiteral("Analysis result: ")); }

    RideConstruction construction;
};

TEST_F(PoseProgramTest, CaptureShowsTheRiderIsSavedAndLoadsBackAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(start());
    std::optional<QString> mainWindow = logInWithTracker(true);
    ASSERT_TRUE(mainWindow) << program.readAll().constData() << log().toStdString();

    const std::optional<QString> opened = openPoseSession(*mainWindow);
    ASSERT_TRUE(opened) << screen();
    const QString session = *opened;
    // The stream the tracker sent while idle has ended; a capture gets fresh frames.
    ASSERT_TRUE(sim->waitUntilSent(60000));

    const int before = analysesLogged();
    ASSERT_TRUE(clickOn(named("push button", "Start Capture")));
    // From the first frame on the page, processor time over the capture: the
    // window fills (5 s) and the live column is analysed again and again.
    ASSERT_TRUE(until([&] { return log().contains(" third motion data has less than three sample groups"); }, stepMs));
    const double cpuStart = processorSeconds(program.processId());
    QElapsedTimer wall;
    wall.start();
    ASSERT_TRUE(until([&] { return analysesLogged() >= before + 4; }, 60000)) << log().toStdString();
    const double cpuUsed = processorSeconds(program.processId()) - cpuStart;
    const double seconds = wall.elapsed() / 1000.0;
    const double percent = 100.0 * cpuUsed / seconds;
    std::cout << "Processor use while capturing at 30 Hz: " << percent << " % of a core (" << cpuUsed << " s in "
              << seconds << " s)" << std::endl;
    RecordProperty("capture_cpu_percent", std::to_string(percent));

    ASSERT_TRUE(clickOn(named("push button", "Stop Capture")));
    ASSERT_TRUE(reader->waitFor(
        [](const Accessible& w) { return w.role == "push button" && w.name == "Save" && w.enabled; }, stepMs))
        << screen();
    const QStringList cadence = row("Cadence Avg");
    const QStringList thigh = row("Thigh Length");
    const QStringList shin = row("Shin Length");
    ASSERT_EQ(cadence.size(), 3) << screen();
    EXPECT_EQ(cadence[2], QString::number(std::lround(construction.cadenceRpm)));
    ASSERT_EQ(thigh.size(), 3);
    EXPECT_EQ(thigh[2], QString::number(std::lround(construction.thigh * 1000)));
    ASSERT_EQ(shin.size(), 3);
    EXPECT_EQ(shin[2], QString::number(std::lround(construction.shin * 1000)));
    // The crank the pedal-spindle search found.
    const QRegularExpressionMatch crank =
        QRegularExpression(QStringLiteral("Crank length:  ([0-9.]+)")).match(log(), 0);
    ASSERT_TRUE(crank.hasMatch()) << log().toStdString();
    EXPECT_NEAR(crank.captured(1).toDouble(), construction.crankLength, 0.002);

    ASSERT_TRUE(clickOn(named("push button", "Save")));
    const std::optional<QString> saveDialog = waitForDialog(*mainWindow);
    ASSERT_TRUE(saveDialog) << "no save dialog";
    typeInto(*saveDialog, {"+ctrl+a", "Ride", "+Return"});
    const QString saved = dataRoot() + session + "Ride (Left).pose";
    ASSERT_TRUE(until([&] { return QFile::exists(saved); }, stepMs)) << log().toStdString();
    auto stored = std::make_unique<quarn::Motion>();
    stored->set_file_name(quarn::toString8(saved));
    ASSERT_TRUE(stored->read_file().is_okay());
    EXPECT_EQ(stored->title, QStringLiteral("Ride (Left)"));
    EXPECT_EQ(stored->viewedSide, 'L');
    EXPECT_GT(stored->frameCount(), 140);

    const std::map<QString, QString> liveTexts{{QStringLiteral("Cadence Avg"), cadence[2]},
                                               {QStringLiteral("Thigh Length"), thigh[2]},
                                               {QStringLiteral("Shin Length"), shin[2]}};

    // After a restart the saved capture loads into column 1.
    quarn::test::XWindows x;
    ASSERT_TRUE(x.ok());
    x.requestClose(static_cast<xcb_window_t>(mainWindow->toULong()));
    ASSERT_TRUE(program.waitForFinished(waitMs)) << program.readAll().constData();
    sim->setSilent(true);  // what was on its way to the closed program
    sim->setSilent(false);
    ASSERT_NO_FATAL_FAILURE(start());
    mainWindow = logInWithTracker(false);
    ASSERT_TRUE(mainWindow) << log().toStdString();
    // The client, its bike frame and the session on the home screen; then the
    // pose in the selection window: its bike frame, session and capture.
    ASSERT_TRUE(clickOn(named("list item", "Smith, Ann"))) << screen();
    std::vector<QRect> chosen;
    ASSERT_TRUE(clickNewRecordButton(chosen)) << "no bike frame\n" << screen();
    ASSERT_TRUE(clickNewRecordButton(chosen)) << "no session\n" << screen();
    ASSERT_TRUE(clickOn(described("Pose Capture"))) << screen();
    ASSERT_TRUE(clickOn(named("push button", "Load Column 1"))) << screen();
    chosen.clear();
    for (const char* level : {"bike frame", "session", "capture"}) {
        ASSERT_TRUE(clickNewRecordButton(chosen)) << "no " << level << "\n" << screen();
    }
    ASSERT_TRUE(reader->waitFor(named("push button", "1: Ride (Left)"), stepMs)) << screen();
    for (const auto& [title, live] : liveTexts) {
        SCOPED_TRACE(title.toStdString());
        const QStringList loaded = row(title);
        ASSERT_EQ(loaded.size(), 3);
        EXPECT_EQ(loaded[0], live);
    }
}

// The window is closed while a capture runs: the capture stops, what it
// captured is asked about, and the program ends.
TEST_F(PoseProgramTest, ClosingTheWindowDuringACaptureAsksAboutItAndEnds) {
    ASSERT_NO_FATAL_FAILURE(start());
    const std::optional<QString> mainWindow = logInWithTracker(true);
    ASSERT_TRUE(mainWindow) << program.readAll().constData() << log().toStdString();
    ASSERT_TRUE(openPoseSession(*mainWindow)) << screen();
    ASSERT_TRUE(sim->waitUntilSent(60000));
    ASSERT_TRUE(clickOn(named("push button", "Start Capture")));
    ASSERT_TRUE(until([&] { return log().contains(" third motion data has less than three sample groups"); }, stepMs));

    quarn::test::XWindows x;
    ASSERT_TRUE(x.ok());
    x.requestClose(static_cast<xcb_window_t>(mainWindow->toULong()));
    const std::optional<Accessible> question = reader->waitFor(
        [](const Accessible& w) { return w.role == "label" && w.name.contains("- 3D Pose Activity"); }, stepMs);
    ASSERT_TRUE(question) << screen() << log().toStdString();
    EXPECT_TRUE(log().contains("stopping the running capture")) << log().toStdString();
    ASSERT_TRUE(clickOn(named("push button", "Yes"))) << screen();
    ASSERT_TRUE(program.waitForFinished(waitMs)) << program.readAll().constData();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace
