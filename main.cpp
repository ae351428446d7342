#include "core/app/start_up.h"
#include "platform/clock.h"
#include "platform/single_instance.h"
#include "resources/resources.h"

#include <QApplication>
#include <QDebug>
#include <QTimer>

#include <clocale>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");  // numbers in files never follow the user's locale
    quarn::initResources();

    quarn::platform::SingleInstanceLock instanceLock;
    if (!quarn::claimSingleInstance(instanceLock)) return 1;

    quarn::startCore(app);

    // The start-up screen and the main window are not part of the program yet, so
    // the start-up keeps only its pause and then leaves through the event loop.
    QApplication::processEvents();
    quarn::platform::sleepMs(1000);
    QApplication::processEvents();
    qDebug() << "main: start-up stops here; the start-up screen and the main window are not built yet";
    QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    return app.exec();
}
