/*
 * Implements the record button that paints its own texts. The push button's face is drawn first,
 * then either the subclass's main and bottom texts or, once markDamaged was called, the damaged
 * row's name and damage text. The accessible name follows the painted main text on every show and
 * paint. localeOrder reduces a locale-aware comparison to -1, 0 or 1 for the subclasses'
 * isLessThan.
 */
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
    // Without an Edit button no layout is made, and edit stays null.
    if (!showEditButton) return;

    auto* layout = new QGridLayout(this);
    // The spacer fills the 9x9 cells to the left and below, pushing the Edit button in column 9
    // into the top-right corner.
    layout->addItem(new QSpacerItem(1, 1, QSizePolicy::Maximum, QSizePolicy::Maximum), 0, 0, 9, 9);
    edit = new QPushButton(tr("Edit"), this);
    layout->addWidget(edit, 0, 9, Qt::AlignTop | Qt::AlignRight);
    connect(edit, &QPushButton::clicked, this, &RecordButton::slotEditButtonClicked);
}

void RecordButton::paintEvent(QPaintEvent* event) {
    // The plain face is painted first, so the texts sit on top of it.
    QPushButton::paintEvent(event);
    // Refreshed on every paint, so an edited record's new main text reaches screen readers.
    nameForReaders();
    QPainter painter(this);
    if (damage_) {
        drawRecordTexts(painter, rect(), damage_->name(), damage_->damageText(), QString(), bottomFont());
    } else {
        drawRecordTexts(painter, rect(), mainText(), bottomLeftText(), bottomRightText(), bottomFont());
    }
}

void RecordButton::markDamaged(const DamagedRow& row) {
    damage_ = row;
    // Unchecked before it is made uncheckable, so a damaged button cannot stay checked.
    setChecked(false);
    setCheckable(false);
    if (edit) edit->hide();
    row.describe(*this);
}

void RecordButton::showEvent(QShowEvent* event) {
    nameForReaders();
    QPushButton::showEvent(event);
}

void RecordButton::nameForReaders() {
    // The texts are painted, not the button's own: a screen reader gets the main
    // text as the name, also after the record was edited.
    const QString name = damage_ ? damage_->accessibleName() : mainText();
    // Set only when it differs, so a paint does not raise a name change every time.
    if (accessibleName() != name) setAccessibleName(name);
}

void drawRecordTexts(QPainter& painter, const QRect& buttonRect, const QString& main, const QString& bottomLeft,
                     const QString& bottomRight, const QFont& bottomFont) {
    painter.save();
    // The texts sit 6 px in from the sides and 10 px in from the top and bottom.
    const QRect area = buttonRect.adjusted(6, 10, -6, -10);
    painter.setFont(DisplayProfile::instance()->fontMedium);
    painter.drawText(area, Qt::AlignCenter, painter.fontMetrics().elidedText(main, Qt::ElideRight, area.width()));

    painter.setFont(bottomFont);
    painter.drawText(area, Qt::AlignBottom | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(bottomLeft, Qt::ElideRight, area.width()));
    // Right-aligned on the same bottom line, and not elided.
    if (!bottomRight.isEmpty()) painter.drawText(area, Qt::AlignBottom | Qt::AlignRight, bottomRight);
    painter.restore();
}

const QFont& RecordButton::bottomFont() const {
    return DisplayProfile::instance()->fontNormal;
}

int localeOrder(const QString& a, const QString& b) {
    const int order = QString::localeAwareCompare(a, b);
    // Example: a compare result of 42 gives 1.
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

}  // namespace quarn
