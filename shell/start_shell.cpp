#include "shell/start_shell.h"

#include "core/app/global_data.h"
#include "shell/login_screen.h"
#include "shell/main_widget.h"

#include <QApplication>

#include <utility>

namespace quarn {

int runShell(QApplication& app, const ShellPageMakers& makers) {
    QApplication::processEvents();
    // Both windows live until the process ends.
    auto* startUpScreen = new LoginScreen(nullptr);
    startUpScreen->showForStartUp();
    QApplication::processEvents();

    auto* mainWidget = new MainWidget(startUpScreen, makers, nullptr);
    GlobalData* data = GlobalData::instance();
    ShutdownDevices devices;
    devices.trackerToStandby = [data] { data->tracker.stopStreaming(); };
    // The webcams join this list once the video capture holds them.
    devices.closeTracker = [data] { data->tracker.close(); };
    mainWidget->setShutdownDevices(std::move(devices));
    return app.exec();
}

}  // namespace quarn
