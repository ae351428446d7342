/*
 * Builds one table row as six labels parented to the row widget, each in the display profile's
 * medium font. The table reads them through valueCell() and labels() and moves them into its own
 * grid. The row's destructor then deletes whichever of them still exist.
 */
#include "motion/pages/pose_measurement_widget.h"

#include "core/app/display_profile.h"
#include "core/records/session_measurement.h"

#include <QLabel>

namespace quarn {

namespace {

// Every label of a row is made here, so all six share the medium font and differ only in text and
// alignment.
QLabel* cell(const QString& text, Qt::Alignment alignment, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(DisplayProfile::instance()->fontMedium);
    label->setAlignment(alignment);
    return label;
}

}  // namespace

PoseMeasurementWidget::PoseMeasurementWidget(const SessionMeasurement& measurement, const QString& rangeText,
                                             QWidget* parent)
    : QWidget(parent), code(measurement.id) {
    // Only column three starts with the measurement's value text; columns one and two stay empty
    // until the table writes them.
    const QString unset = measurement.valueText();
    titleLabel = cell(measurement.name, Qt::AlignLeft | Qt::AlignVCenter, this);
    unitsLabel = cell(unitLabel(measurement.unitType()), Qt::AlignCenter, this);
    columnOneLabel = cell(QString(), Qt::AlignCenter, this);
    columnTwoLabel = cell(QString(), Qt::AlignCenter, this);
    columnThreeLabel = cell(unset, Qt::AlignCenter, this);
    rangeLabel = cell(rangeText, Qt::AlignCenter, this);
}

PoseMeasurementWidget::~PoseMeasurementWidget() {
    // Labels the table's grid took now belong to its content widget.
    for (QLabel* label : labels()) delete label;
}

// Any column other than 1 or 2, such as 0 or 4, falls through to column three's cell.
QLabel* PoseMeasurementWidget::valueCell(int column) const {
    switch (column) {
        case 1:
            return columnOneLabel;
        case 2:
            return columnTwoLabel;
        default:
            return columnThreeLabel;
    }
}

QList<QLabel*> PoseMeasurementWidget::labels() const {
    QList<QLabel*> all;
    for (QLabel* label : {titleLabel.data(), columnOneLabel.data(), columnTwoLabel.data(), columnThreeLabel.data(),
                          unitsLabel.data(), rangeLabel.data()}) {
        // A QPointer turns null once its label is deleted, so a label freed elsewhere is left out
        // here and never deleted a second time.
        if (label) all << label;
    }
    return all;
}

}  // namespace quarn
