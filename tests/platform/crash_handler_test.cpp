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
    const int fd = *static_cast<int*>(context);
    const char flag = succeeded ? '1' : '0';
    (void)!write(fd, &flag, 1);
    (void)!write(fd, dumpId, std::strlen(dumpId));
    return succeeded;
}

class CrashHandlerTest : public quarn::test::IsolatedTest {};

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
    const ssize_t n = read(pipeFds[0], report, sizeof(report) - 1);
    close(pipeFds[0]);
    ASSERT_GT(n, 1);
    EXPECT_EQ(report[0], '1');
    const QString id = QString::fromLatin1(report + 1);

    const QStringList dumps = QDir(folder).entryList({"*.dmp"}, QDir::Files);
    ASSERT_EQ(dumps.size(), 1);
    EXPECT_EQ(dumps.first(), id + ".dmp");
    QFile dump(folder + dumps.first());
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    const QByteArray text = dump.readAll();
    EXPECT_TRUE(text.startsWith("signal: 11 (SIGSEGV)\n")) << text.constData();
    EXPECT_TRUE(text.contains("\nfault address: 0x10\n")) << text.constData();
    EXPECT_TRUE(text.contains("backtrace:\n"));
}

TEST_F(CrashHandlerTest, UnwritableFolderReportsFailureToTheCallback) {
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
