// Makes one leak inside a slot that a timer's signal reaches through the event
// loop, then exits normally. Run under the leak checker with the test programs'
// suppressions, it must be reported: Qt's own frames sit below the slot, so a
// suppression that matches any Qt frame would hide it.

#include <QCoreApplication>
#include <QTimer>

namespace {

void* volatile kept = nullptr;

[[gnu::noinline]] void leakInSlot() {
    kept = new char[48];
    kept = nullptr;  // the only pointer is gone
    QCoreApplication::quit();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &leakInSlot);
    timer.start(0);
    return application.exec();
}
