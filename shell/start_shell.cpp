#include "shell/start_shell.h"

#include "core/app/global_data.h"
#include "shell/login_screen.h"
#include "shell/main_widget.h"

#include <QApplication>

namespace quarn {

int runShell(QApplication& app) {
    QApplication::processEvents();
    // Both windows live until the process ends.
    auto* startUpScreen = new LoginScreen(nullptr);
    startUpScreen->showForStartUp();
    QApplication::processEvents();

    auto* mainWidget = new MainWidget(startUpScreen, nullptr);
    GlobalData::instance()->mainWidget = mainWidget;
    return app.exec();
}

}  // namespace quarn
