/*
 * Checks how OutsideProgramRunner finds a helper program by name, runs it and reports the result.
 * Each test builds a scratch layout with three search places: a Scripts folder, a program folder,
 * and a folder put first on PATH. It writes small scripts into some of them with
 * test::writeScript, runs the probe name, and checks the outcome, exit code, resolved program path
 * and error output. The lookup order is tested through the Places cases. Other tests check that
 * arguments and extra environment entries arrive untouched, that error lines are logged, and that
 * a program outlasting the time limit is killed.
 */
#include "platform/outside_program.h"

#include "tests/support/isolated_environment.h"
#include "tests/support/log_capture.h"
#include "tests/support/outside_programs.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>
#include <cstdlib>
#include <ostream>
#include <string>

namespace quarn::platform {
namespace {

const QString probe = QStringLiteral("quarn-probe-tool");

class OutsideProgramTest : public test::IsolatedTest {
protected:
    // The tool in Scripts lives inside a folder of its own name (see the path in the lookup test),
    // so that folder is made here. The on-path folder is put ahead of the saved PATH so its copy
    // wins over any system program of the same name.
    void SetUp() override {
        IsolatedTest::SetUp();
        for (const char* folder : {"Scripts", "Scripts/quarn-probe-tool", "program", "on-path"})
            QDir().mkpath(path(folder));
        savedPath_ = qgetenv("PATH");
        qputenv("PATH", path("on-path").toUtf8() + ':' + savedPath_);
    }
    // PATH is restored before the base teardown so that no later test inherits the prepended
    // folder.
    void TearDown() override {
        qputenv("PATH", savedPath_);
        IsolatedTest::TearDown();
    }

    QString path(const QString& name) const {
        return QString::fromStdString(scratch().string()) + QLatin1Char('/') + name;
    }
    // The runner searches the Scripts folder and then the program folder; a test passes a short
    // limit only when it needs one.
    OutsideProgramRunner runner(int timeLimitMs = OutsideProgramRunner::defaultTimeLimitMs) const {
        return OutsideProgramRunner(path("Scripts"), path("program"), timeLimitMs);
    }

private:
    QByteArray savedPath_;
};

// Each copy of the probe exits with a different code, so the exit code alone tells which place's
// copy ran.
struct Places {
    const char* name;
    bool inScripts;
    bool scriptsFileNotExecutable;
    bool beside;
    bool onPath;
    int expectedExitCode;  // 3 Scripts, 4 beside the program, 5 PATH; -1 not found
};

// gtest prints a failing parameter through this, showing the case name rather than the struct's
// raw bytes.
void PrintTo(const Places& places, std::ostream* out) {
    *out << places.name;
}

class OutsideProgramLookup : public OutsideProgramTest, public ::testing::WithParamInterface<Places> {};

TEST_P(OutsideProgramLookup, TakesTheScriptsFolderThenBesideTheProgramThenPath) {
    const Places& p = GetParam();
    const QString inScripts = path("Scripts/quarn-probe-tool/quarn-probe-tool");
    if (p.inScripts) {
        ASSERT_TRUE(test::writeScript(inScripts, "exit 3"));
    }
    // The file exists but lacks execute permission, so the lookup must pass over it; in
    // NotExecutableInScripts the copy beside the program answers with 4.
    if (p.scriptsFileNotExecutable) {
        ASSERT_TRUE(test::writeScript(inScripts, "exit 3"));
        QFile(inScripts).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    if (p.beside) {
        ASSERT_TRUE(test::writeScript(path("program/quarn-probe-tool"), "exit 4"));
    }
    if (p.onPath) {
        ASSERT_TRUE(test::writeScript(path("on-path/quarn-probe-tool"), "exit 5"));
    }

    const OutsideProgramRun run = runner().run(probe, {});

    // When nothing is found, run.program keeps the bare name as asked; when found, it holds the
    // absolute path of the copy that ran.
    if (p.expectedExitCode < 0) {
        EXPECT_EQ(run.outcome, OutsideProgramRun::Outcome::NotFound);
        EXPECT_EQ(run.program, probe);
    } else {
        EXPECT_EQ(run.outcome, OutsideProgramRun::Outcome::Exited);
        EXPECT_EQ(run.exitCode, p.expectedExitCode);
        EXPECT_TRUE(QDir::isAbsolutePath(run.program)) << run.program.toStdString();
    }
}

// For example, BesideAndOnPath has no Scripts copy, so the program-folder copy (4) is taken ahead
// of PATH's copy (5); each test is named after its case.
INSTANTIATE_TEST_SUITE_P(Places, OutsideProgramLookup,
                         ::testing::Values(Places{"Everywhere", true, false, true, true, 3},
                                           Places{"BesideAndOnPath", false, false, true, true, 4},
                                           Places{"OnlyOnPath", false, false, false, true, 5},
                                           Places{"NotExecutableInScripts", false, true, true, false, 4},
                                           Places{"Nowhere", false, false, false, false, -1}),
                         [](const ::testing::TestParamInfo<Places>& info) { return std::string(info.param.name); });

TEST_F(OutsideProgramTest, HandsOverArgumentsAsTheyAreAndLogsTheErrorOutput) {
    // A shell would expand, split or chain these.
    const QStringList arguments = {QStringLiteral("two words"), QStringLiteral("$HOME"), QStringLiteral("a;b"),
                                   QStringLiteral("\"quoted\""), QStringLiteral("*")};
    // The script writes every argument and then $EXTRA, one per line, into $OUT, so comparing
    // out.txt byte for byte shows no expansion or splitting. EXTRA=a=b reading back as a=b shows
    // an entry is split only at its first '='.
    ASSERT_TRUE(test::writeScript(path("program/quarn-probe-tool"),
                                  "printf '%s\\n' \"$@\" \"$EXTRA\" > \"$OUT\"\n"
                                  "echo 'first complaint' >&2\necho 'second complaint' >&2\nexit 7"));
    test::LogCapture log;

    const OutsideProgramRun run =
        runner().run(probe, arguments, {"OUT=" + path("out.txt"), QStringLiteral("EXTRA=a=b")});

    EXPECT_EQ(run.outcome, OutsideProgramRun::Outcome::Exited);
    EXPECT_EQ(run.exitCode, 7);
    EXPECT_EQ(test::fileBytes(path("out.txt")), QByteArray("two words\n$HOME\na;b\n\"quoted\"\n*\na=b\n"));
    // Each error line is logged with the program name as a prefix, and errorOutput keeps the text
    // as well.
    EXPECT_TRUE(log.contains(QStringLiteral("quarn-probe-tool: first complaint")));
    EXPECT_TRUE(log.contains(QStringLiteral("quarn-probe-tool: second complaint")));
    EXPECT_TRUE(run.errorOutput.contains(QStringLiteral("second complaint")));
}

TEST_F(OutsideProgramTest, AProgramStillRunningAtTheTimeLimitIsKilled) {
    // The script records its shell's pid and then execs sleep, so the sleeping process keeps that
    // pid. Against the 1000 ms limit, the 60 s sleep is certain to be cut off.
    ASSERT_TRUE(test::writeScript(path("program/quarn-probe-tool"), "echo $$ > \"$1\"\nexec sleep 60"));

    const OutsideProgramRun run = runner(1000).run(probe, {path("pid")});

    EXPECT_EQ(run.outcome, OutsideProgramRun::Outcome::TimedOut);
    const pid_t pid = QString::fromLatin1(test::fileBytes(path("pid"))).trimmed().toInt();
    ASSERT_GT(pid, 0);
    // kill with signal 0 only probes the pid; ESRCH shows the process no longer exists once run
    // returns.
    EXPECT_EQ(::kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

}  // namespace
}  // namespace quarn::platform
