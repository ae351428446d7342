/*
 * Installs the main tab bar in place of the default one and sizes the tab icons by display class.
 */
#include "shell/main_tab_widget.h"

#include "core/app/display_profile.h"
#include "shell/main_tab_bar.h"

namespace quarn {

MainTabWidget::MainTabWidget(QWidget* parent) : PlainTabWidget(parent), bar(new MainTabBar(this)) {
    setTabBar(bar);
    setIconSize(DisplayProfile::instance()->displayClass() == 1 ? QSize(75, 40) : QSize(100, 50));
}

}  // namespace quarn
