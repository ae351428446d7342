#include "shell/plain_tab_widget.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>

namespace quarn {

PlainTabWidget::PlainTabWidget(QWidget* parent) : QTabWidget(parent) {}

void PlainTabWidget::paintEvent(QPaintEvent*) {
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    option.rect = rect();
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

}  // namespace quarn
