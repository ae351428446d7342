// Runs the built program as a whole, in folders of its own.

#include "platform/single_instance.h"
#include "tests/support/isolated_environment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>

namespace {

// A virtual X display of its own for one test, with xdotool to work its windows.
class VirtualDisplay {
public:
    // Stops Xvfb with a polite terminate first and kills it if it has not ended within five
    // seconds. The last wait collects the ended process before the QProcess goes away.
    ~VirtualDisplay() {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(5000)) server_.kill();
            server_.waitForFinished();
        }
    }

    // Xvfb picks a free display number and writes it to the given descriptor.
    bool start() {
        // Descriptor 1 is Xvfb's standard output, which is the channel this QProcess reads.
        // -nolisten tcp keeps the server off the network, and screen 0 is 1920x1080 at 24 bits.
        server_.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1920x1080x24"});
        if (!server_.waitForStarted(10000)) return false;
        QElapsedTimer waited;
        waited.start();
        // Polls in one-second waits for up to twenty seconds until a whole line has arrived. A
        // server that quits before printing ends the start with false.
        while (!server_.canReadLine() && waited.elapsed() < 20000) {
            if (!server_.waitForReadyRead(1000) && server_.state() == QProcess::NotRunning) return false;
        }
        // If the time ran out with no line, this read is empty and the start fails below.
        const QByteArray number = server_.readLine().trimmed();
        if (number.isEmpty()) return false;
        // A printed number such as 99 becomes the display name :99.
        name_ = QStringLiteral(":") + QString::fromLatin1(number);
        return true;
    }

    QString name() const { return name_; }

    // Runs xdotool on this display with a bounded wait; its output, or a null text on failure.
    QString xdotool(const QStringList& arguments) const {
        // Each call gets a fresh process whose DISPLAY is this display, so the test's own
        // environment is left unchanged.
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", name_);
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("xdotool"), arguments);
        // A tool still running after ten seconds is killed and reported the same way as a failed
        // run.
        if (!tool.waitForFinished(10000)) {
            tool.kill();
            tool.waitForFinished();
            return QString();
        }
        // A crash or a nonzero exit gives a null text. Callers only test for emptiness, which a
        // null text also passes.
        if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) return QString();
        return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
    }

private:
    QProcess server_;
    QString name_;
};

// Starts the built program inside the isolated folders and reads the logs it leaves in its data
// folder.
class QuarnProcessTest : public quarn::test::IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        // Logs, dumps and the lock file are all looked for in this folder below the isolated data
        // home.
        appData = QString::fromStdString(dataHome().string()) + "/Morvane/Quarn/";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Turns off AddressSanitizer's leak check in the child, so a build with it does not add a
        // leak report at exit.
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        program.setProcessEnvironment(env);  // HOME and XDG_* point at this test's folders
        // The working folder is the empty scratch folder, so the first test can check that nothing
        // was written into it.
        program.setWorkingDirectory(QString::fromStdString(scratch().string()));
        // Standard output and standard error share one channel, so readAll in failure messages
        // shows both.
        program.setProcessChannelMode(QProcess::MergedChannels);
    }
    // A program left running by a failed assertion is killed and waited for before the base
    // teardown runs.
    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        IsolatedTest::TearDown();
    }
    // A missing or unreadable log reads as empty, so waitForLog simply keeps polling.
    QByteArray readLog(const QString& name) const {
        QFile f(appData + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Waits, for a minute at most, until the log `name` holds `text`.
    bool waitForLog(const QString& name, const QByteArray& text) const {
        // Polls every 5 ms and rereads the whole file each time, so text written over several
        // flushes is found once it is complete.
        QElapsedTimer waited;
        waited.start();
        while (!readLog(name).contains(text)) {
            if (waited.elapsed() > 60000) return false;
            QThread::msleep(5);
        }
        return true;
    }
    QString appData;
    QProcess program;
};

TEST_F(QuarnProcessTest, EachStartLogsIntoTheNextFileOfTheRing) {
    // Two starts in a row: the first must write log0.txt and the second log1.txt.
    for (const char* name : {"log0.txt", "log1.txt"}) {
        program.start(QStringLiteral(QUARN_APP_PATH), QStringList());
        // The failure message shows the program's merged output when the line never appears.
        ASSERT_TRUE(waitForLog(name, "dumpFileLocation: ")) << program.readAll().constData();
        // The program runs on into its screens; a start that went no further has left by itself.
        if (program.state() != QProcess::NotRunning) program.terminate();
        ASSERT_TRUE(program.waitForFinished(60000));
        // A terminated program that does not handle SIGTERM ends with CrashExit, so the exit code
        // is checked only after a normal exit.
        if (program.exitStatus() == QProcess::NormalExit) {
            EXPECT_EQ(program.exitCode(), 0);
        }
        EXPECT_TRUE(readLog(name).startsWith("Debug: LogPath: ")) << readLog(name).constData();
    }
    // A terminated run must leave no crash dump behind.
    EXPECT_TRUE(QDir(appData).entryList({"*.dmp"}).isEmpty());
    EXPECT_TRUE(QDir(QString::fromStdString(scratch().string())).entryList(QDir::Files).isEmpty())
        << "nothing is written into the working folder";
}

// The unescaped & in A&B is the file's only error, so the log must report exactly one. The line
// ends are CRLF.
TEST_F(QuarnProcessTest, ASiteFileReadWithErrorsIsNamedInTheLog) {
    ASSERT_TRUE(QDir().mkpath(appData));
    QFile site(appData + "Site2014.XML");
    ASSERT_TRUE(site.open(QIODevice::WriteOnly));
    site.write("<site>\r\n\t<name>A&B</name>\r\n</site>\r\n");
    site.close();
    program.start(QStringLiteral(QUARN_APP_PATH), QStringList());
    // The program is left running here; TearDown kills it.
    EXPECT_TRUE(waitForLog("log0.txt", "Site2014.XML with 1 error(s)")) << readLog("log0.txt").constData();
}

TEST_F(QuarnProcessTest, CrashLeavesOneReportAndTheCallbacksLogLines) {
    program.start(QStringLiteral(QUARN_APP_PATH), QStringList());
    ASSERT_TRUE(program.waitForStarted());
    // The crash reports are armed once the log names their folder.
    ASSERT_TRUE(waitForLog("log0.txt", "dumpFileLocation: "));
    ASSERT_EQ(program.state(), QProcess::Running);
    ::kill(static_cast<pid_t>(program.processId()), SIGSEGV);
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);

    // Exactly one dump must exist, so a handler that wrote none or wrote twice fails here.
    const QStringList dumps = QDir(appData).entryList({"*.dmp"}, QDir::Files);
    ASSERT_EQ(dumps.size(), 1);
    const QByteArray log = readLog("log0.txt");
    EXPECT_TRUE(log.contains("Debug: Inside crashCallback func\n")) << log.constData();
    // chopped(4) drops the ".dmp" ending, so "abc.dmp" gives the id "abc" that the callback must
    // have logged.
    const QByteArray id = dumps.first().chopped(4).toLatin1();
    EXPECT_TRUE(log.contains("Debug: dump guid is: " + id + "\n")) << log.constData();
}

TEST_F(QuarnProcessTest, SecondStartSaysSoAndExitsWithOneWithoutTouchingTheLog) {
    // This test plays the running instance; the second start runs on a virtual
    // display of its own, where its "already running" box is answered by key.
    ASSERT_TRUE(QDir().mkpath(appData));
    // Holding the lock in the test process makes the program under test see another instance.
    quarn::platform::SingleInstanceLock running;
    ASSERT_TRUE(running.acquire(appData + "QUARNAPP.lock"));
    VirtualDisplay display;
    ASSERT_TRUE(display.start()) << "Xvfb (scripts/install-deps) could not start";

    // Starts from the fixture's environment, so the isolated folders and the sanitizer setting
    // carry over to this run.
    QProcessEnvironment env = program.processEnvironment();
    env.insert("DISPLAY", display.name());
    // Forces the xcb platform, so the box appears on the Xvfb display.
    env.insert("QT_QPA_PLATFORM", "xcb");
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(QUARN_APP_PATH), QStringList());
    ASSERT_TRUE(program.waitForStarted());

    const QString pid = QString::number(program.processId());
    bool boxShown = false;
    QElapsedTimer waited;
    waited.start();
    // Loops until the program exits or a minute passes. Each round looks for a visible window of
    // this pid and presses Return in it.
    while (program.state() != QProcess::NotRunning && waited.elapsed() < 60000) {
        // Only the first window id in the search output is used.
        const QString window = display.xdotool({"search", "--onlyvisible", "--pid", pid}).section('\n', 0, 0);
        if (!window.isEmpty()) {
            boxShown = true;
            // Focus comes first so that the key goes to the box.
            display.xdotool({"windowfocus", window});
            display.xdotool({"key", "Return"});
        }
        // The half-second wait between tries also lets the program exit after the key.
        program.waitForFinished(500);
    }
    ASSERT_EQ(program.state(), QProcess::NotRunning) << "the box was never answered";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    // The refused second start must exit with code 1.
    EXPECT_EQ(program.exitCode(), 1) << program.readAll().constData();
    EXPECT_TRUE(boxShown) << "the program ended without showing its box";
    // The refused start must not have created any log file.
    EXPECT_TRUE(QDir(appData).entryList({"log*.txt"}, QDir::Files).isEmpty());
}

}  // namespace
