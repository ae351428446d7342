// Runs the built program as a whole, in folders of its own.

#include "platform/single_instance.h"
#include "tests/support/isolated_environment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace {

class QuarnProcessTest : public quarn::test::IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        appData = QString::fromStdString(dataHome().string()) + "/Morvane/Quarn/";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        program.setProcessEnvironment(env);  // HOME and XDG_* point at this test's folders
        program.setWorkingDirectory(QString::fromStdString(scratch().string()));
        program.setProcessChannelMode(QProcess::MergedChannels);
    }
    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        IsolatedTest::TearDown();
    }
    QByteArray readLog(const QString& name) const {
        QFile f(appData + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString appData;
    QProcess program;
};

TEST_F(QuarnProcessTest, StartsLogsWhereItStopsAndExitsCleanly) {
    program.start(QStringLiteral(QUARN_APP_PATH), QStringList());
    ASSERT_TRUE(program.waitForFinished(60000)) << program.readAll().constData();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAll().constData();

    const QByteArray log = readLog("log0.txt");
    EXPECT_TRUE(log.startsWith("Debug: LogPath: ")) << log.constData();
    EXPECT_TRUE(log.contains("dumpFileLocation: ")) << log.constData();
    EXPECT_TRUE(log.contains("start-up stops here")) << log.constData();
    EXPECT_TRUE(QDir(appData).entryList({"*.dmp"}).isEmpty());
    EXPECT_TRUE(QDir(QString::fromStdString(scratch().string())).entryList(QDir::Files).isEmpty())
        << "nothing is written into the working folder";

    // The next start moves on in the ring.
    program.start(QStringLiteral(QUARN_APP_PATH), QStringList());
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(readLog("log1.txt").startsWith("Debug: LogPath: "));
}

TEST_F(QuarnProcessTest, CrashLeavesOneReportAndTheCallbacksLogLines) {
    program.start(QStringLiteral(QUARN_APP_PATH), QStringList());
    ASSERT_TRUE(program.waitForStarted());
    // The crash reports are armed once the log names their folder; the program
    // pauses a second after that before it leaves.
    QElapsedTimer waited;
    waited.start();
    while (!readLog("log0.txt").contains("dumpFileLocation: ") && waited.elapsed() < 60000) QThread::msleep(5);
    ASSERT_EQ(program.state(), QProcess::Running);
    ::kill(static_cast<pid_t>(program.processId()), SIGSEGV);
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);

    const QStringList dumps = QDir(appData).entryList({"*.dmp"}, QDir::Files);
    ASSERT_EQ(dumps.size(), 1);
    const QByteArray log = readLog("log0.txt");
    EXPECT_TRUE(log.contains("Debug: Inside crashCallback func\n")) << log.constData();
    const QByteArray id = dumps.first().chopped(4).toLatin1();
    EXPECT_TRUE(log.contains("Debug: dump guid is: " + id + "\n")) << log.constData();
}

TEST_F(QuarnProcessTest, SecondStartStopsAtTheGuardAndTouchesNoLog) {
    // This test plays the running instance. The second start can only wait on its
    // "already running" box (the unit test of the guard answers that box).
    ASSERT_TRUE(QDir().mkpath(appData));
    quarn::platform::SingleInstanceLock running;
    ASSERT_TRUE(running.acquire(appData + "QUARNAPP.lock"));
    program.start(QStringLiteral(QUARN_APP_PATH), QStringList());
    ASSERT_TRUE(program.waitForStarted());
    EXPECT_FALSE(program.waitForFinished(3000)) << "a second start ran on: " << program.readAll().constData();
    EXPECT_TRUE(QDir(appData).entryList({"log*.txt"}, QDir::Files).isEmpty());
}

}  // namespace
