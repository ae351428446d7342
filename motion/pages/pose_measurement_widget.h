#pragma once
// One row of the pose measurement table: the measurement's title, its three
// value cells, its unit and its recommended range. The row widget itself is
// never shown: the table's grid takes its six labels.

#include <QPointer>
#include <QWidget>

class QLabel;

namespace quarn {

class SessionMeasurement;

class PoseMeasurementWidget : public QWidget {
    Q_OBJECT

public:
    // The value cells start with the measurement's own (unset) value text.
    PoseMeasurementWidget(const SessionMeasurement& measurement, const QString& rangeText, QWidget* parent = nullptr);
    // Deletes the six labels wherever the table put them.
    ~PoseMeasurementWidget() override;

    // Column 1 to 3.
    QLabel* valueCell(int column) const;
    // Every label of the row, in table order.
    QList<QLabel*> labels() const;

    QPointer<QLabel> titleLabel;
    QPointer<QLabel> unitsLabel;
    QPointer<QLabel> columnOneLabel;
    QPointer<QLabel> columnTwoLabel;
    QPointer<QLabel> columnThreeLabel;
    QPointer<QLabel> rangeLabel;
    int code;
};

}  // namespace quarn
