#include "shell/sortable_button.h"

#include "core/app/display_profile.h"

#include <QGridLayout>
#include <QPainter>
#include <QSpacerItem>

namespace quarn {

SortableButton::SortableButton(bool showEditButton, QWidget* parent)
    : QPushButton(parent), showEditButton(showEditButton) {}

RecordButton::RecordButton(bool showEditButton, const QSize& minimumSize, QWidget* parent)
    : SortableButton(showEditButton, parent) {
    setCheckable(true);
    setMinimumSize(minimumSize);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(DisplayProfile::instance()->fontNormal);
    if (!showEditButton) return;

    auto* layout = new QGridLayout(this);
    layout->addItem(new QSpacerItem(1, 1, QSizePolicy::Maximum, QSizePolicy::Maximum), 0, 0, 9, 9);
    edit = new QPushButton(tr("Edit"), this);
    layout->addWidget(edit, 0, 9, Qt::AlignTop | Qt::AlignRight);
    connect(edit, &QPushButton::clicked, this, &RecordButton::slotEditButtonClicked);
}

void RecordButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    QPainter painter(this);
    painter.save();
    const QRect area = rect().adjusted(6, 10, -6, -10);
    const DisplayProfile* profile = DisplayProfile::instance();

    painter.setFont(profile->fontMedium);
    const QString main = painter.fontMetrics().elidedText(mainText(), Qt::ElideRight, area.width());
    painter.drawText(area, Qt::AlignCenter, main);

    painter.setFont(bottomFont());
    painter.drawText(area, Qt::AlignBottom | Qt::AlignLeft, bottomLeftText());
    const QString right = bottomRightText();
    if (!right.isEmpty()) painter.drawText(area, Qt::AlignBottom | Qt::AlignRight, right);
    painter.restore();
}

const QFont& RecordButton::bottomFont() const {
    return DisplayProfile::instance()->fontNormal;
}

int localeOrder(const QString& a, const QString& b) {
    const int order = QString::localeAwareCompare(a, b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

}  // namespace quarn
