/*
 * Gives a unit's label and turns a measurement's internal value into the text shown for it.
 * setUnitType picks a factor from internal units to the shown unit, and valueText multiplies the
 * value by it and formats the result by unit type.
 */
#include "core/records/session_measurement.h"

#include "core/records/unit_format.h"

#include <QCoreApplication>
#include <QDebug>

#include <cmath>

namespace quarn {

QString unitLabel(int unitType) {
    // Indexed by UnitType, so the order must follow the enum's values 0 to 9.
    static const char* const labels[] = {"deg", "mm", "cm", "MPH", "KPH", "FPS", "MPS", "watts", "rpm", "-"};
    if (unitType < 0 || unitType > unitNone) {
        return QString();
    }
    return QCoreApplication::translate("SessionMeasurement", labels[unitType]);
}

SessionMeasurement::SessionMeasurement(int id, const QString& name, const QString& description, int unitType,
                                       double value)
    : name(name), description(description), id(id), value_(value) {
    setUnitType(unitType);
}

void SessionMeasurement::setUnitType(int unitType) {
    if (unitType < 0 || unitType > unitNone) {
        qDebug() << "When setting scale for: " << name << " a session measurement, unitType is Invalid";
    }
    // The unit is stored even when it is out of range; valueText then gives "-".
    unitType_ = unitType;
    switch (unitType) {
        case unitDegrees:
            scale_ = 1.0 / KZ::radiansPerDegree;
            break;
        case unitMillimetres:
            scale_ = 1000.0;
            break;
        case unitCentimetres:
            scale_ = 100.0;
            break;
        case unitMph:
            // These speed factors convert metres per second to miles per hour, kilometres per hour
            // and feet per second.
            scale_ = 2.2369362920544;
            break;
        case unitKph:
            scale_ = 3.6;
            break;
        case unitFeetPerSecond:
            scale_ = 3.28084;
            break;
        default:
            break;  // the remaining units show no number, so the scale stays
    }
}

QString SessionMeasurement::valueText() const {
    if (!std::isfinite(value_)) {
        return QStringLiteral("N/A");
    }
    const double shown = scale_ * value_;
    switch (unitType_) {
        case unitMillimetres:
            // Internal lengths are metres: 0.1725 scaled by 1000 is 172.5, which roundHalfUp makes
            // "173".
            return QString::number(roundHalfUp(shown));
        case unitCentimetres:
            return QString::number(shown, 'f', 1);
        case unitDegrees:
            // A small negative angle would otherwise read "-0.0".
            return QString::number(shown > -0.5 && shown < 0 ? 0.0 : shown, 'f', 1);
        default:
            return QStringLiteral("-");
    }
}

}  // namespace quarn
