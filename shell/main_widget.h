#pragma once
// The program's one main window: the seven main tabs (home, active session, the
// caption naming the active session, frame matching, free measuring,
// diagnostics, profile). It is built hidden while the start-up screen is up and
// shows itself maximised after the login. It follows the session chosen on the
// home screen, locks its tabs while a capture runs, asks about unsaved work when
// a session closes, and runs the shutdown that ends the program.

#include "shell/activity_page_makers.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QGridLayout;
class QLabel;
class QStackedWidget;

namespace quarn {

class ActiveSessionWidget;
class DiagnosticScreen;
class GondrelScreen;
class HomeScreen;
class LoginScreen;
class MainTabWidget;
class ProfileScreen;

// What the shutdown puts away, in this order; start-up wires the tracker and the
// cameras in. An unset step is skipped.
struct ShutdownDevices {
    std::function<void()> trackerToStandby;
    std::function<void()> releaseOpenCameras;
    std::function<void()> closeTracker;
};

class MainWidget : public QWidget {
    Q_OBJECT

public:
    // Builds every page, those of the libraries above the shell through `makers`;
    // the home screen reads the clients and, through the start-up screen, opens
    // the tracker and brings up the login before this returns.
    MainWidget(LoginScreen* startUpScreen, const ShellPageMakers& makers, QWidget* parent = nullptr);
    ~MainWidget() override;

    // The titles of the active session's pages with unsaved changes.
    QStringList unsavedActivities() const;
    // Closes the active session, asking first when pages hold unsaved changes;
    // false when the operator keeps it. The window also answers every
    // GlobalData::closeActiveSession with it.
    bool closeActiveSession();

    void setShutdownDevices(ShutdownDevices devices);
    // How the shutdown leaves the program: by ending the event loop with the
    // code. Tests record the code instead.
    void setProgramExit(std::function<void(int exitCode)> exit);

    MainTabWidget* tabWidget() const { return tabs; }
    HomeScreen* homeScreen() const { return homePage; }
    ActiveSessionWidget* activeSessionWidget() const { return activeSessionPage; }
    QStackedWidget* sessionPageStack() const { return pageStack; }

private slots:
    // After a successful login: the operator's profile and name, then the window,
    // or the refusal of a screen narrower than 1280 pixels.
    void slotStart();
    void slotActiveSessionAvailable();
    void slotDisableNonSessionTabs();
    // A free-measure capture runs: every tab but the free-measure tab is locked.
    void slotDisableNonFreeMeasureTabs();
    void slotEnableTabs();

protected:
    // The shutdown: the operator's file, the active session, the tracker and the
    // cameras, shown in a progress window, then the program ends with code 0.
    // A capture running further down the call stack is stopped first, and the
    // close waits until it has returned, so that what it captured is asked about.
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString enabledToolTip(const QWidget* page) const;
    void lockTabsExcept(const QWidget* page);
    void writeOperatorFile() const;
    void runShutdownSteps();

    class ShutdownProgress;

    QGridLayout* mainLayout;
    MainTabWidget* tabs;
    QStackedWidget* pageStack;
    ActiveSessionWidget* activeSessionPage;
    QLabel* noSessionLabel;
    GondrelScreen* gondrelPage;
    ActivityCapturePage* freeMeasurePage;
    DiagnosticScreen* diagnosticsPage;
    ProfileScreen* profilePage;
    QWidget* captionPage;
    HomeScreen* homePage;
    ShutdownDevices devices;
    std::function<void(int exitCode)> programExit;
    std::unique_ptr<ShutdownProgress> shutdownProgress;  // stays up until the program has ended
    bool shuttingDown = false;
};

}  // namespace quarn
