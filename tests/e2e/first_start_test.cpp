// The first start of the program on a fresh home: the administrator's password,
// the login, the main window and its close, driven through the X server as a
// user would. Runs on a virtual X screen of its own; the program under test gets the same display,
// or a smaller virtual screen of its own where a test needs one.

#include "tests/e2e/program_fixture.h"

#include <gtest/gtest.h>
#include <QProcess>

#include <sys/stat.h>

#include <optional>

namespace {

using quarn::test::VirtualScreen;
using quarn::test::XWindows;

class FirstStartTest : public quarn::test::ProgramTest {
protected:
    std::optional<ino_t> operatorFileInode() const {
        struct stat info {};
        if (::stat((appData + "0.operator").toLocal8Bit().constData(), &info) != 0) return std::nullopt;
        return info.st_ino;
    }
};

TEST_F(FirstStartTest, AdminSetsPasswordLogsInAndClosesWithZero) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(setAdministratorPassword());
    const std::optional<QString> mainWindow = logIn();
    ASSERT_TRUE(mainWindow) << "program state " << program.state() << ", exit code " << program.exitCode() << "\n"
                            << program.readAll().constData() << file("log0.txt").constData();

    XWindows x;
    ASSERT_TRUE(x.ok());
    const auto window = static_cast<xcb_window_t>(mainWindow->toULong());
    EXPECT_TRUE(x.maximised(window));

    const std::optional<ino_t> before = operatorFileInode();
    ASSERT_TRUE(before);
    x.requestClose(window);
    ASSERT_TRUE(program.waitForFinished(waitMs)) << program.readAll().constData();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAll().constData();

    // Written anew (a new file renamed over the old one), still holding the password.
    const std::optional<ino_t> after = operatorFileInode();
    ASSERT_TRUE(after);
    EXPECT_NE(*after, *before);
    EXPECT_TRUE(file("0.operator").contains("pbkdf2-sha256$"));
    const QByteArray log = file("log0.txt");
    EXPECT_TRUE(log.contains("MainWidget::closeEvent")) << log.constData();
}

TEST_F(FirstStartTest, ScreenBelow1280IsRefusedAfterTheLoginAndTheProgramEndsWithZero) {
    quarn::test::VirtualScreen screen;
    ASSERT_TRUE(screen.start("1024x768x24")) << "Xvfb could not start";
    useDisplay(screen.name);
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(setAdministratorPassword());

    // The refusal is a box over the start-up screen, which logIn() dismisses.
    EXPECT_FALSE(logIn()) << "the main window showed on a small screen";
    ASSERT_TRUE(!running() || program.waitForFinished(waitMs)) << file("log0.txt").constData();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const QByteArray log = file("log0.txt");
    EXPECT_TRUE(log.contains("FATAL ERROR: Resolution is too low, can't run this application. Exiting"))
        << log.constData();
    EXPECT_TRUE(log.contains("MainWidget::closeEvent")) << log.constData();
}

}  // namespace
