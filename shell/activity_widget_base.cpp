/*
 * Pages inherit a profile slot that does nothing unless overridden.
 */
#include "shell/activity_widget_base.h"

namespace quarn {

ActivityWidgetBase::ActivityWidgetBase(QWidget* parent) : QWidget(parent) {}

void ActivityWidgetBase::slotProfileChanged() {}

}  // namespace quarn
