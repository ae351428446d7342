/*
 * Formats lengths and angles for display, rounding through roundHalfUp, and turns knee angles into
 * flexion angles when the signed-in operator has asked for it.
 */
#include "core/records/unit_format.h"

#include "core/records/record_context.h"
#include "core/records/user_operator.h"
#include "foundation/constants.h"

#include <QCoreApplication>

#include <climits>
#include <cmath>

namespace quarn {

int roundHalfUp(double x) {
    // floor(x + 0.5) sends halves up: 2.5 gives 3 and -2.5 gives -2. Infinities saturate through
    // the range checks below.
    const double rounded = std::floor(x + 0.5);
    if (std::isnan(rounded)) {
        return 0;
    }
    if (rounded >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (rounded <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(rounded);
}

QString formatLength(double metres, bool toMillimetres, bool withUnit) {
    if (!std::isfinite(metres)) {
        return QStringLiteral("-");
    }
    // 0.1725 m divided by metres per millimetre is 172.5, shown as "173".
    QString text = QString::number(roundHalfUp(toMillimetres ? metres / KZ::metresPerMillimetre : metres));
    if (withUnit) {
        text += QCoreApplication::translate("SessionMeasurement", " mm");
    }
    return text;
}

QString formatAngle(double radians, bool inDegrees, bool withDegreeSign) {
    if (!std::isfinite(radians)) {
        return QStringLiteral("-");
    }
    if (!inDegrees) {
        return QString::number(radians, 'g', 6);
    }
    QString text = QString::number(roundHalfUp(radians / KZ::radiansPerDegree));
    if (withDegreeSign) {
        text += QStringLiteral(" \u00B0");
    }
    return text;
}

double flexedKneeAngle(double radians) {
    const UserOperator* op = contextOperator();
    if (op == nullptr || !op->useFlexedKneeAngle) {
        return radians;
    }
    // The result keeps the input's sign: 2.8 gives about 0.34 and -2.8 about -0.34.
    return radians >= 0 ? KZ::pi - radians : -KZ::pi - radians;
}

}  // namespace quarn
