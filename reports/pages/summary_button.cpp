#include "reports/pages/summary_button.h"

#include "core/app/display_profile.h"

#include <QPainter>

namespace quarn {

SummaryButton::SummaryButton(const QString& summaryText) : SortableButton(false), summaryText_(summaryText) {
    setCheckable(true);
    setMinimumSize(200, 285);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(DisplayProfile::instance()->displayFont(3));
    setAccessibleName(summaryText);
}

void SummaryButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    QPainter painter(this);
    painter.setFont(DisplayProfile::instance()->displayFont(2));
    // Line breaks start new lines; nothing is wrapped, and the clip cuts what
    // does not fit.
    const QRect textArea = rect().adjusted(6, 10, -6, -10);
    painter.setClipRect(textArea);
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignTop, summaryText_);
}

}  // namespace quarn
