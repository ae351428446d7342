// The program's process as a whole: its log ring, the log line of a site file
// read with errors, the crash report, the single-instance guard, and the
// tracker it finds at start.

#include "platform/single_instance.h"
#include "tests/e2e/program_fixture.h"
#include "tests/tracker/sim/simulated_tracker.h"
#include "tests/tracker/sim/t7300_sim.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <csignal>
#include <memory>

namespace {

using quarn::test::until;

class ProgramProcessTest : public quarn::test::ProgramTest {
protected:
    // Writes an application-data file, making the folder first.
    void writeFile(const QString& name, const QByteArray& content) const {
        ASSERT_TRUE(QDir().mkpath(appData));
        QFile f(appData + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
};

TEST_F(ProgramProcessTest, EachStartLogsIntoTheNextFileOfTheRing) {
    for (const char* name : {"log0.txt", "log1.txt"}) {
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_TRUE(waitForFile(name, "dumpFileLocation: ")) << program.readAll().constData();
        // The program runs on into its screens; a start that went no further has left by itself.
        if (program.state() != QProcess::NotRunning) program.terminate();
        ASSERT_TRUE(program.waitForFinished(waitMs));
        if (program.exitStatus() == QProcess::NormalExit) {
            EXPECT_EQ(program.exitCode(), 0);
        }
        EXPECT_TRUE(file(name).startsWith("Debug: LogPath: ")) << file(name).constData();
    }
    EXPECT_TRUE(QDir(appData).entryList({"*.dmp"}).isEmpty());
    EXPECT_TRUE(QDir(program.workingDirectory()).entryList(QDir::Files).isEmpty())
        << "nothing is written into the working folder";
}

TEST_F(ProgramProcessTest, ASiteFileReadWithErrorsIsNamedInTheLog) {
    ASSERT_NO_FATAL_FAILURE(writeFile("Site2014.XML", "<site>\r\n\t<name>A&B</name>\r\n</site>\r\n"));
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(waitForFile("log0.txt", "Site2014.XML with 1 error(s)")) << file("log0.txt").constData();
}

TEST_F(ProgramProcessTest, CrashLeavesOneReportAndTheCallbacksLogLines) {
    ASSERT_NO_FATAL_FAILURE(start());
    // The crash reports are armed once the log names their folder.
    ASSERT_TRUE(waitForFile("log0.txt", "dumpFileLocation: "));
    ASSERT_EQ(program.state(), QProcess::Running);
    ::kill(static_cast<pid_t>(program.processId()), SIGSEGV);
    ASSERT_TRUE(program.waitForFinished(waitMs));
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);

    const QStringList dumps = QDir(appData).entryList({"*.dmp"}, QDir::Files);
    ASSERT_EQ(dumps.size(), 1);
    const QByteArray log = file("log0.txt");
    EXPECT_TRUE(log.contains("Debug: Inside crashCallback func\n")) << log.constData();
    const QByteArray id = dumps.first().chopped(4).toLatin1();
    EXPECT_TRUE(log.contains("Debug: dump guid is: " + id + "\n")) << log.constData();
}

TEST_F(ProgramProcessTest, SecondStartSaysSoAndExitsWithOneWithoutTouchingTheLog) {
    // This test plays the running instance; the second start's "already
    // running" box is answered by key.
    ASSERT_TRUE(QDir().mkpath(appData));
    quarn::platform::SingleInstanceLock firstInstance;
    ASSERT_TRUE(firstInstance.acquire(appData + "QUARNAPP.lock"));
    ASSERT_NO_FATAL_FAILURE(start());

    bool boxShown = false;
    const bool ended = until(
        [&] {
            for (const QString& box : visibleWindows()) {
                boxShown = true;
                quarn::test::typeInto(box, {"+Return"});
            }
            return !running();
        },
        waitMs);
    ASSERT_TRUE(ended) << "the box was never answered";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1) << program.readAll().constData();
    EXPECT_TRUE(boxShown) << "the program ended without showing its box";
    EXPECT_TRUE(QDir(appData).entryList({"log*.txt"}, QDir::Files).isEmpty());
}

TEST_F(ProgramProcessTest, TheProgramLogsTheConnectionOfTheTrackerItFinds) {
    quarn::test::SimulatedTracker sim(std::make_unique<quarn::test::T7300Sim>());
    ASSERT_TRUE(sim.isReady());
    setProgramVariable("QUARN_SERIAL_PORTS", QString::fromStdString(sim.devicePath()));
    // An administrator who already has a password, so that no dialog holds up
    // the start-up before it opens the tracker.
    ASSERT_NO_FATAL_FAILURE(writeFile("0.operator",
                                      "<operator>\r\n\t<firstname>Admin</firstname>\r\n\t<e-mail>Admin</e-mail>\r\n"
                                      "\t<passwordHash>0123456789abcdef0123456789abcdef</passwordHash>\r\n"
                                      "</operator>\r\n"));
    ASSERT_NO_FATAL_FAILURE(start());

    EXPECT_TRUE(waitForFile("log0.txt", "Connected to Duolith")) << file("log0.txt").constData();
    EXPECT_TRUE(file("log0.txt").contains("Open call status isOkay:  true")) << file("log0.txt").constData();
    EXPECT_NE(sim.received().find("?c\r"), std::string::npos) << "the 7300 was asked who it is";
}

}  // namespace
