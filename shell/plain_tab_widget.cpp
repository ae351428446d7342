/*
 * Replaces the tab widget's frame painting with one plain style primitive, and lets the keyboard
 * walk handle a focus move before the tab widget's own chain.
 */
#include "shell/plain_tab_widget.h"

#include "platform/gui/keyboard_walk.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>

namespace quarn {

PlainTabWidget::PlainTabWidget(QWidget* parent) : QTabWidget(parent) {}

void PlainTabWidget::paintEvent(QPaintEvent*) {
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    // The rect is widened to the whole widget, so the background covers the tab bar area as well
    // as the pages.
    option.rect = rect();
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

bool PlainTabWidget::focusNextPrevChild(bool next) {
    // Short-circuits: when the helper takes the focus move, the base chain is never walked.
    return platform::handOnFocusOfShutControl(*this) || QTabWidget::focusNextPrevChild(next);
}

}  // namespace quarn
