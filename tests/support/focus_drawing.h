#pragma once
// What the focus changes in the drawing of a control: the control, and a
// margin round it, grabbed from its window with the focus on it and with the
// focus elsewhere. A visible focus changes a frame's worth of pixels, each to
// a colour at 3:1 or more against the one it had.

#include "tests/support/contrast.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <algorithm>

namespace quarn::test {

struct FocusChange {
    int changed = 0;  // pixels drawn otherwise with the focus
    int strong = 0;   // of those, the ones at 3:1 or more against their colour without the focus
    double strongest = 1.0;
    // The pixels a frame one pixel wide round half the control would take.
    int halfFrame = 0;
};

inline FocusChange focusChange(QWidget& control, QWidget& elsewhere, int margin = 2) {
    QWidget* window = control.window();
    // As once the fitter has moved the focus with the keyboard: some styles
    // show the focus only from then on.
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    const QRect area(control.mapTo(window, QPoint(-margin, -margin)),
                     control.size() + QSize(2 * margin, 2 * margin));
    const auto drawn = [&](QWidget& focused) {
        focused.setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        return window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage without = drawn(elsewhere);
    const QImage with = drawn(control);
    FocusChange change;
    change.halfFrame = control.width() + control.height();
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y)) continue;
            ++change.changed;
            const double ratio = contrast(with.pixelColor(x, y), without.pixelColor(x, y));
            change.strongest = std::max(change.strongest, ratio);
            if (ratio >= 3.0) ++change.strong;
        }
    }
    return change;
}

}  // namespace quarn::test
