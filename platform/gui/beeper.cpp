/*
 * Sends each beep to the installed seam when one is set, otherwise plays Qt's one fixed beep.
 */
#include "platform/gui/beeper.h"

#include <QApplication>

#include <utility>

namespace quarn::platform {
namespace {
BeepSeam& seam() {
    // Created empty on first use, and stays empty until a seam is set.
    static BeepSeam instance;
    return instance;
}
}  // namespace

void beep(int frequencyHz, int durationMs) {
    if (seam()) {
        seam()(frequencyHz, durationMs);
        return;
    }
    QApplication::beep();
}

void setBeepSeam(BeepSeam s) {
    seam() = std::move(s);
}

}  // namespace quarn::platform
