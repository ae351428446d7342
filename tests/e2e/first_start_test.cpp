// The first start of the program on a fresh home: the administrator's password,
// the login, the main window and its close, driven through the X server as a
// user would. Runs under xvfb-run; the program under test gets the same display,
// or a smaller virtual screen of its own where a test needs one.

#include "tests/support/isolated_environment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <xcb/xcb.h>

#include <cstring>
#include <functional>
#include <optional>

namespace {

constexpr int waitMs = 60000;  // the sanitizer build starts slowly

// Runs xdotool and returns its standard output; empty on failure.
QString xdotool(const QStringList& args) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), args);
    if (!tool.waitForFinished(10000)) {
        tool.kill();
        tool.waitForFinished();
        return QString();
    }
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

bool until(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > timeoutMs) return false;
        QThread::msleep(100);
    }
    return true;
}

// Types into the window as the keyboard would, after giving it the focus.
void typeInto(const QString& window, const QStringList& keys) {
    xdotool({"windowfocus", "--sync", window});
    for (const QString& key : keys) {
        if (key.startsWith('+')) {
            xdotool({"key", "--clearmodifiers", key.mid(1)});
        } else {
            xdotool({"type", "--delay", "30", key});
        }
    }
}

// What an X connection tells about one window.
class XWindows {
public:
    XWindows() : connection(xcb_connect(nullptr, nullptr)) {}
    ~XWindows() { xcb_disconnect(connection); }

    bool ok() const { return xcb_connection_has_error(connection) == 0; }

    // Asks the window to close, as a window manager does when its close box is clicked.
    void requestClose(xcb_window_t window) {
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom("WM_PROTOCOLS");
        event.data.data32[0] = atom("WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        xcb_flush(connection);
    }

    // Whether the window asked to be maximised both ways.
    bool maximised(xcb_window_t window) {
        const xcb_atom_t vertical = atom("_NET_WM_STATE_MAXIMIZED_VERT");
        const xcb_atom_t horizontal = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 32),
            nullptr);
        if (!reply) return false;
        const auto* states = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / static_cast<int>(sizeof(xcb_atom_t));
        bool seenVertical = false;
        bool seenHorizontal = false;
        for (int i = 0; i < count; ++i) {
            seenVertical = seenVertical || states[i] == vertical;
            seenHorizontal = seenHorizontal || states[i] == horizontal;
        }
        free(reply);
        return seenVertical && seenHorizontal;
    }

private:
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        free(reply);
        return found;
    }

    xcb_connection_t* connection;
};

// A virtual X screen of the given size, for as long as this object lives.
class SmallScreen {
public:
    ~SmallScreen() {
        if (server.state() == QProcess::NotRunning) return;
        server.terminate();
        if (!server.waitForFinished(5000)) server.kill();
        server.waitForFinished();
    }

    // Xvfb picks a free display number and writes it to standard output.
    bool start(const QString& size) {
        server.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", size});
        if (!server.waitForStarted(10000)) return false;
        QElapsedTimer waited;
        waited.start();
        while (!server.canReadLine() && waited.elapsed() < 20000) {
            if (!server.waitForReadyRead(1000) && server.state() == QProcess::NotRunning) return false;
        }
        const QByteArray number = server.readLine().trimmed();
        if (number.isEmpty()) return false;
        name = QStringLiteral(":") + QString::fromLatin1(number);
        return true;
    }

    QString name;

private:
    QProcess server;
};

class FirstStartTest : public quarn::test::IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X server: run under xvfb-run";
        savedDisplay = qgetenv("DISPLAY");
        appData = QString::fromStdString(dataHome().string()) + "/Morvane/Quarn/";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();  // this test's HOME and XDG_*
        env.remove("QT_QPA_PLATFORM");  // the real X screen, not the test's offscreen one
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(QString::fromStdString(scratch().string()));
        program.setProcessChannelMode(QProcess::MergedChannels);
        QDir().mkpath(program.workingDirectory());
    }

    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        if (!savedDisplay.isEmpty()) qputenv("DISPLAY", savedDisplay);
        IsolatedTest::TearDown();
    }

    // The program, xdotool and the X connections of this test use `display`.
    void useDisplay(const QString& display) {
        qputenv("DISPLAY", display.toLocal8Bit());
        QProcessEnvironment env = program.processEnvironment();
        env.insert("DISPLAY", display);
        program.setProcessEnvironment(env);
    }

    // QProcess learns that its program ended only when asked to wait.
    bool running() { return !program.waitForFinished(0) && program.state() == QProcess::Running; }

    // The first visible window that xdotool finds by `query` (such as "--class"
    // and a pattern), once one exists.
    std::optional<QString> waitForWindow(const QStringList& query) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < waitMs && running()) {
            const QString ids = xdotool(QStringList{"search", "--onlyvisible"} + query);
            if (!ids.isEmpty()) return ids.split('\n').first();
            QThread::msleep(100);
        }
        return std::nullopt;
    }

    // The first start has an administrator without a password: it must set one
    // before anything else shows.
    void setAdministratorPassword() {
        const std::optional<QString> question = waitForWindow({"--class", "QuarnApp"});
        ASSERT_TRUE(question) << program.readAll().constData();
        typeInto(*question, {password, "+Tab", password, "+Return"});
        ASSERT_TRUE(until([&] { return file("0.operator").contains("pbkdf2-sha256$"); }, waitMs))
            << program.readAll().constData();
        EXPECT_FALSE(file("0.operator").contains(password.toUtf8()));
    }

    // Logs in as the administrator: the main window once it shows, or nothing
    // when the program ended first. The login opens once the client list has
    // loaded and the tracker has answered; keys typed before that are lost, and a
    // key that lands too early can bring a "Login Failed" box. Any box over the
    // start-up screen is dismissed before trying again.
    std::optional<QString> logIn() {
        if (!until([&] { return file("log0.txt").contains("Global called open"); }, waitMs)) return std::nullopt;
        QString startUpScreen;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < waitMs && running()) {
            const QStringList shown =
                xdotool({"search", "--onlyvisible", "--class", "QuarnApp"}).split('\n', Qt::SkipEmptyParts);
            if (shown.size() == 1) {
                startUpScreen = shown.first();
                typeInto(startUpScreen, {"+ctrl+a", password, "+Return"});
            } else {
                for (const QString& box : shown) {
                    if (box != startUpScreen) typeInto(box, {"+Return"});
                }
            }
            QString found;
            if (until([&] { return !(found = xdotool({"search", "--onlyvisible", "--name", "^Admin"})).isEmpty(); },
                      3000)) {
                return found.split('\n').first();
            }
        }
        return std::nullopt;
    }

    std::optional<ino_t> operatorFileInode() const {
        struct stat info {};
        if (::stat((appData + "0.operator").toLocal8Bit().constData(), &info) != 0) return std::nullopt;
        return info.st_ino;
    }

    QByteArray file(const QString& name) const {
        QFile f(appData + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    const QString password = QStringLiteral("Velo-2026");
    QString appData;
    QProcess program;
    QByteArray savedDisplay;
};

TEST_F(FirstStartTest, AdminSetsPasswordLogsInAndClosesWithZero) {
    program.start(QStringLiteral(QUARN_APP_PATH), QStringList());
    ASSERT_TRUE(program.waitForStarted());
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
    SmallScreen screen;
    ASSERT_TRUE(screen.start("1024x768x24")) << "Xvfb could not start";
    useDisplay(screen.name);
    program.start(QStringLiteral(QUARN_APP_PATH), QStringList());
    ASSERT_TRUE(program.waitForStarted());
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
