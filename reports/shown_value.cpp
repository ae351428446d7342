/*
 * Joins the on-screen form of a value to its unit label. A value shown as missing stays bare: "-"
 * stays "-", while "704" with a unit labelled "mm" becomes "704 mm".
 */
#include "reports/shown_value.h"

#include "core/records/session_measurement.h"

namespace quarn {

QString withUnitLabel(const QString& shown, int unitType) {
    const QString unit = unitLabel(unitType);
    const bool missing = shown.isEmpty() || shown == QStringLiteral("-") || shown == QStringLiteral("N/A");
    if (missing || unit.isEmpty() || unit == QStringLiteral("-")) return shown;
    return shown + QLatin1Char(' ') + unit;
}

}  // namespace quarn
