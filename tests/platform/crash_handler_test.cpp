/*
 * Tests the crash handler by crashing a forked child while a handler is installed. The parent then
 * checks how the child died, what the completion callback wrote into a pipe, and which report file
 * was left in a scratch folder. reportToPipe writes '1' or '0' for success, followed by the dump
 * id. This lets the parent match the id to the report's file name. In the parent the handler
 * object goes out of scope straight after the fork, while the child crashes inside that scope.
 */
#include "platform/crash_handler.h"

#include "tests/support/isolated_environment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdint>
#include <cstring>

namespace {

// The completion callback reports through a pipe whose write end is the context.
bool reportToPipe(const char*, const char* dumpId, void* context, bool succeeded) {
    // The context is the address of the pipe's write end, given to the handler when it was built.
    const int fd = *static_cast<int*>(context);
    const char flag = succeeded ? '1' : '0';
    (void)!write(fd, &flag, 1);
    (void)!write(fd, dumpId, std::strlen(dumpId));
    // Hands the success flag back to the handler unchanged.
    return succeeded;
}

class CrashHandlerTest : public quarn::test::IsolatedTest {
protected:
    // Fields stay zero or empty when the child exited normally, the callback wrote nothing, or no
    // report could be opened.
    struct Crash {
        int signal = 0;       // the signal that ended the child
        QByteArray callback;  // what the completion callback reported: flag and id
        QByteArray report;    // the one report in the folder
    };

    // Runs `crash` in a child with the handler installed.
    Crash crashChild(void (*crash)()) {
        // The trailing slash is needed because report names are appended straight onto this
        // string.
        const QString folder = QString::fromStdString(scratch().string()) + "/";
        int pipeFds[2];
        EXPECT_EQ(pipe(pipeFds), 0);
        pid_t child = -1;
        {
            quarn::platform::CrashHandler handler(folder, reportToPipe, &pipeFds[1]);
            child = fork();
            if (child == 0) {
                crash();
                // Reached only if crash() returns. _exit skips the test framework's teardown in
                // the child.
                _exit(0);
            }
        }
        // The parent closes its own write end first. That way the read below sees end of file once
        // the child is gone, instead of blocking if nothing was written.
        close(pipeFds[1]);
        Crash result;
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
        char buffer[128] = {};
        const ssize_t n = read(pipeFds[0], buffer, sizeof(buffer) - 1);
        close(pipeFds[0]);
        if (n > 0) result.callback = QByteArray(buffer, static_cast<int>(n));
        const QStringList dumps = QDir(folder).entryList({"*.dmp"}, QDir::Files);
        // Exactly one report is expected, so a handler that wrote twice or not at all fails here.
        EXPECT_EQ(dumps.size(), 1);
        QFile dump(folder + dumps.value(0));
        if (dump.open(QIODevice::ReadOnly)) result.report = dump.readAll();
        return result;
    }
};

// Writes through address 0x20 while the handler is already handling a signal. This puts a second
// fault inside the handler's own work.
void faultingStackWalk(int) {
    *reinterpret_cast<volatile int*>(std::uintptr_t{0x20}) = 1;
}

TEST_F(CrashHandlerTest, ACallThroughABadPointerLeavesTheSignalDetailsAndTheLogLine) {
    const Crash crash = crashChild([] {
        using Function = void (*)();
        const volatile std::uintptr_t bad = 0x10;
        // The call jumps to 0x10, so the faulting address is the call target itself. volatile
        // keeps the compiler from folding the bad pointer away.
        reinterpret_cast<Function>(bad)();
    });
    EXPECT_EQ(crash.signal, SIGSEGV);
    EXPECT_TRUE(crash.callback.startsWith('1')) << crash.callback.constData();
    EXPECT_TRUE(crash.report.startsWith("signal: 11 (SIGSEGV)\n")) << crash.report.constData();
    EXPECT_TRUE(crash.report.contains("\nfault address: 0x10\n")) << crash.report.constData();
}

TEST_F(CrashHandlerTest, AFaultInsideTheStackWalkEndsOnlyTheBacktrace) {
    quarn::platform::CrashHandler::setStackWalk(faultingStackWalk);
    const Crash crash = crashChild([] { raise(SIGABRT); });
    // The stack walk hook is static, so it is reset right after the crash to keep it out of later
    // tests.
    quarn::platform::CrashHandler::setStackWalk(nullptr);
    // The process still dies of its own signal, not of the fault in the walk.
    EXPECT_EQ(crash.signal, SIGABRT);
    EXPECT_TRUE(crash.callback.startsWith('1')) << crash.callback.constData();
    EXPECT_TRUE(crash.report.startsWith("signal: 6 (SIGABRT)\n")) << crash.report.constData();
    // The report must end with this notice. That shows everything before the backtrace was written
    // and the handler recovered from the walk's fault.
    EXPECT_TRUE(crash.report.endsWith("backtrace:\n(the backtrace was cut short by a fault inside it)\n"))
        << crash.report.constData();
}

TEST_F(CrashHandlerTest, FatalSignalWritesOneReportAndStillKillsTheProcess) {
    const QString folder = QString::fromStdString(scratch().string()) + "/";
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = -1;
    {
        quarn::platform::CrashHandler handler(folder, reportToPipe, &pipeFds[1]);
        ASSERT_TRUE(handler.isInstalled());
        child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            *reinterpret_cast<volatile int*>(std::uintptr_t{0x10}) = 1;  // a real fault at a known address
            _exit(0);                                                    // not reached: the signal ends the process
        }
    }
    close(pipeFds[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    char report[128] = {};
    // Reading one byte less than the zeroed buffer keeps it null-terminated, which the id
    // conversion below relies on.
    const ssize_t n = read(pipeFds[0], report, sizeof(report) - 1);
    close(pipeFds[0]);
    // More than one byte means a flag and at least one character of id.
    ASSERT_GT(n, 1);
    EXPECT_EQ(report[0], '1');
    const QString id = QString::fromLatin1(report + 1);

    const QStringList dumps = QDir(folder).entryList({"*.dmp"}, QDir::Files);
    ASSERT_EQ(dumps.size(), 1);
    // The report file must be named after the id the callback received, plus ".dmp".
    EXPECT_EQ(dumps.first(), id + ".dmp");
    QFile dump(folder + dumps.first());
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    const QByteArray text = dump.readAll();
    EXPECT_TRUE(text.startsWith("signal: 11 (SIGSEGV)\n")) << text.constData();
    EXPECT_TRUE(text.contains("\nfault address: 0x10\n")) << text.constData();
    EXPECT_TRUE(text.contains("backtrace:\n"));
}

TEST_F(CrashHandlerTest, UnwritableFolderReportsFailureToTheCallback) {
    // The "missing" folder is never created, so no report can be written. The callback must still
    // be called, with '0', and SIGABRT must still end the child.
    const QString folder = QString::fromStdString((scratch() / "missing").string()) + "/";
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = -1;
    {
        quarn::platform::CrashHandler handler(folder, reportToPipe, &pipeFds[1]);
        child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            raise(SIGABRT);
            _exit(0);
        }
    }
    close(pipeFds[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    char flag = 0;
    EXPECT_EQ(read(pipeFds[0], &flag, 1), 1);
    close(pipeFds[0]);
    EXPECT_EQ(flag, '0');
}

}  // namespace
