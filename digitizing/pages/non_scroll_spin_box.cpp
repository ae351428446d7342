/*
 * Each spin box hands a wheel event to its base class only while it has focus. Otherwise it
 * ignores the event, and Qt passes it on to the parent.
 */
#include "digitizing/pages/non_scroll_spin_box.h"

#include <QWheelEvent>

namespace quarn {

void NonScrollSpinBox::wheelEvent(QWheelEvent* event) {
    if (hasFocus()) {
        QSpinBox::wheelEvent(event);
    } else {
        event->ignore();  // the parent scrolls
    }
}

void NonScrollDoubleSpinBox::wheelEvent(QWheelEvent* event) {
    if (hasFocus()) {
        QDoubleSpinBox::wheelEvent(event);
    } else {
        event->ignore();
    }
}

}  // namespace quarn
