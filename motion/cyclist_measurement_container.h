#pragma once
// The pose measurements a fitter can see on the pose page and choose for a
// measurement group: the listed codes of the pose code catalogue with their
// title, description and display unit, in the order they are listed.

#include "core/records/session_measurement.h"

#include <QObject>

#include <vector>

namespace quarn {

class CyclistMeasurementContainer : public QObject {
    Q_OBJECT

public:
    explicit CyclistMeasurementContainer(QObject* parent = nullptr);

    // Every measurement in display order: the pose parameter code as the id,
    // the translated title and description, the unit type; values not set.
    const std::vector<SessionMeasurement>& measurements() const { return measurements_; }

private:
    std::vector<SessionMeasurement> measurements_;
};

}  // namespace quarn
