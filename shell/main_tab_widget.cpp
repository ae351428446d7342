#include "shell/main_tab_widget.h"

#include "core/app/display_profile.h"
#include "shell/main_tab_bar.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>

namespace quarn {

MainTabWidget::MainTabWidget(QWidget* parent) : QTabWidget(parent), bar(new MainTabBar(this)) {
    setTabBar(bar);
    setIconSize(DisplayProfile::instance()->displayClass() == 1 ? QSize(75, 40) : QSize(100, 50));
}

void MainTabWidget::paintEvent(QPaintEvent*) {
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    option.rect = rect();
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

}  // namespace quarn
