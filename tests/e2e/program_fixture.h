#pragma once
// The built program started on a fresh home, as every whole-program test sees
// it: its process and environment, its application-data files and the first
// steps every run takes (the administrator's password, the login).

#include "tests/e2e/desktop_driver.h"
#include "tests/support/isolated_environment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <optional>

namespace quarn::test {

class ProgramTest : public IsolatedTest {
protected:
    static constexpr int waitMs = 60000;  // the sanitizer build starts slowly
    // The longest wait for one step of the fitter to show (a dialog closing, a
    // page opening). Only a program that never takes the step reaches it: a
    // loaded machine, on which the sanitizer build may take many seconds to
    // build a session's pages, makes a step slower and never a failure.
    static constexpr int stepMs = 120000;

    void SetUp() override {
        IsolatedTest::SetUp();
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X server: run under tests/tools/with_xvfb";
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

    void start() {
        program.start(QStringLiteral(QUARN_APP_PATH), QStringList());
        ASSERT_TRUE(program.waitForStarted());
    }

    // Sets a variable of the program's environment for its next start.
    void setProgramVariable(const QString& name, const QString& value) {
        QProcessEnvironment env = program.processEnvironment();
        env.insert(name, value);
        program.setProcessEnvironment(env);
    }

    // The program, xdotool and the X connections of this test use `display`.
    void useDisplay(const QString& display) {
        qputenv("DISPLAY", display.toLocal8Bit());
        setProgramVariable("DISPLAY", display);
    }

    // QProcess learns that its program ended only when asked to wait.
    bool running() { return !program.waitForFinished(0) && program.state() == QProcess::Running; }

    // The program's visible top-level windows.
    static QStringList visibleWindows() {
        return xdotool({"search", "--onlyvisible", "--class", "QuarnApp"}).split('\n', Qt::SkipEmptyParts);
    }

    // The first visible window that xdotool finds by `query` (such as "--class"
    // and a pattern), once one exists.
    std::optional<QString> waitForWindow(const QStringList& query) {
        QString ids;
        until(
            [&] {
                return !running() || !(ids = xdotool(QStringList{"search", "--onlyvisible"} + query)).isEmpty();
            },
            waitMs);
        if (ids.isEmpty()) return std::nullopt;
        return ids.split('\n').first();
    }

    // The first start has an administrator without a password: it must set one
    // before anything else shows.
    void setAdministratorPassword() {
        const std::optional<QString> question = waitForWindow({"--class", "QuarnApp"});
        ASSERT_TRUE(question) << program.readAll().constData();
        typeInto(*question, {password, "+Tab", password, "+Return"});
        ASSERT_TRUE(waitForFile("0.operator", "pbkdf2-sha256$")) << program.readAll().constData();
        EXPECT_FALSE(file("0.operator").contains(password.toUtf8()));
    }

    // Logs in as the administrator: the main window once it shows, or nothing
    // when the program ended first. The login opens once the client list has
    // loaded and the tracker has answered; keys typed before that are lost, and a
    // key that lands too early can bring a "Login Failed" box. Any box over the
    // start-up screen is dismissed before trying again.
    std::optional<QString> logIn() {
        if (!waitForFile("log0.txt", "Global called open")) return std::nullopt;
        QString startUpScreen;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < waitMs && running()) {
            const QStringList shown = visibleWindows();
            if (shown.size() == 1) {
                startUpScreen = shown.first();
                typeInto(startUpScreen, {"+ctrl+a", password, "+Return"});
            } else {
                for (const QString& box : shown) {
                    if (box != startUpScreen) typeInto(box, {"+Return"});
                }
            }
            QString found;
            if (until(
                    [&] {
                        return !(found = xdotool({"search", "--onlyvisible", "--name", "^Admin"})).isEmpty();
                    },
                    3000)) {
                return found.split('\n').first();
            }
        }
        return std::nullopt;
    }

    // Waits until the application-data file `name` holds `text`; whether it did.
    bool waitForFile(const QString& name, const QByteArray& text) const {
        return until([&] { return file(name).contains(text); }, waitMs);
    }

    // A file of the application-data folder; empty when it can't be read.
    QByteArray file(const QString& name) const {
        QFile f(appData + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    const QString password = QStringLiteral("Velo-2026");
    QString appData;
    QProcess program;
    QByteArray savedDisplay;
};

}  // namespace quarn::test
