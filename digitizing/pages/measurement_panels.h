#pragma once
// The fit measurements of one Kro activity as a column of panels: each panel
// shows one measurement set (its explanatory picture and a row per measurement
// with name, value and unit); the column stacks the panels its frame's class
// shows, then the activity's notes and its components, read-only.

#include "digitizing/bike_measurement_table.h"

#include <QFrame>
#include <QPixmap>
#include <QString>

#include <memory>

class QLabel;
class QTextEdit;
class QVBoxLayout;

namespace quarn {

class ActivityKroData;
class BikeComponentWidget;
class BikeFrame;

class MeasurementSetDisplayWidget : public QFrame {
    Q_OBJECT

public:
    explicit MeasurementSetDisplayWidget(const BikeMeasurementSet& set, QWidget* parent = nullptr);

private:
    void buildRows();

    QPixmap picture;
    BikeMeasurementSet set;
};

class KroMeasurementContainerWidget : public QWidget {
    Q_OBJECT

public:
    // Neither is owned; the frame's class chooses the panels.
    KroMeasurementContainerWidget(ActivityKroData* record, BikeFrame* frame, QWidget* parent = nullptr);
    ~KroMeasurementContainerWidget() override;

    // The panel of a set, null when the class does not show it.
    MeasurementSetDisplayWidget* panel(int set) const { return panels[set]; }

private:
    ActivityKroData* record;
    BikeFrame* frame;
    std::unique_ptr<BikeMeasurementInit> table;
    MeasurementSetDisplayWidget* panels[BikeMeasurementInit::setCount] = {};
    QLabel* notesLabel;
    QTextEdit* notesView;
    QString notes;
    BikeComponentWidget* components;
    QVBoxLayout* columnLayout;
};

}  // namespace quarn
