#pragma once
// One displayed measurement: its value in internal units and the unit it is
// shown in.

#include "foundation/constants.h"

#include <QString>

namespace quarn {

// Unit types of a shown measurement.
enum UnitType {
    unitDegrees = 0,
    unitMillimetres = 1,
    unitCentimetres = 2,
    unitMph = 3,
    unitKph = 4,
    unitFeetPerSecond = 5,
    unitMetresPerSecond = 6,
    unitWatts = 7,
    unitRpm = 8,
    unitNone = 9,
};

// The translated label of a unit type ("deg", "mm", ... "-"); empty outside 0 to 9.
QString unitLabel(int unitType);

class SessionMeasurement {
public:
    SessionMeasurement() = default;
    SessionMeasurement(int id, const QString& name, const QString& description, int unitType,
                       double value = KZ::unsetValue);

    // Stores the unit and sets the scale from internal units to it. Units
    // without a factor of their own (6 to 9) keep the scale; a value outside
    // 0 to 9 keeps it too and is logged.
    void setUnitType(int unitType);
    int unitType() const { return unitType_; }
    double scale() const { return scale_; }

    void setValue(double value) { value_ = value; }
    double value() const { return value_; }

    // "N/A" when not set; whole millimetres, centimetres or degrees with one
    // decimal; "-" for the other units.
    QString valueText() const;

    QString name;
    QString description;
    int id = -1;

private:
    double value_ = KZ::unsetValue;
    int unitType_ = unitNone;
    double scale_ = 1.0;
};

}  // namespace quarn
