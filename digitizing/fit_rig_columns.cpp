/*
 * Places the fitting rig's four adjustable columns for the fit-bike drawing from a digitised
 * saddle trace and head-tube top. Each column starts at the middle of its travel and moves only
 * when its measurement is present, to an offset from the measured point kept within the travel.
 */
#include "digitizing/fit_rig_columns.h"

#include "foundation/constants.h"

#include <algorithm>
#include <cmath>

namespace quarn {
namespace {

constexpr double in = KZ::metresPerInch;
constexpr double mm = KZ::metresPerMillimetre;

// A column's range of positions in metres; for seat x both ends are negative, the near end about
// -0.0478 and the far end about -0.2753, so nearEnd is not always the smaller value.
struct Travel {
    double nearEnd;
    double farEnd;
    double middle() const { return (nearEnd + farEnd) / 2; }
};

constexpr Travel seatXTravel{-1.685 * in - 5 * mm, -11.035 * in + 5 * mm};
constexpr Travel handlebarXTravel{5.065 * in + 5 * mm, 14.413 * in - 5 * mm};
constexpr Travel seatHeightTravel{9.653 * in, 19.897 * in};
constexpr Travel handlebarHeightTravel{7.258 * in, 17.628 * in};

// The seat column's top sits this far above its height reference.
constexpr double seatHeadDrop = 7.375 * in + 1 * in + 1.6 * in - 5 * mm + 0.25 * in + 35 * mm + 40 * mm;
constexpr double handlebarHeadDrop = 1 * in + 7.375 * in + 1.6 * in - 5 * mm + 0.661 * in + 0.375 * in;

// Compares magnitudes because std::clamp requires low ≤ high, which the negative seat travel does
// not meet. Example: a measured seat x of -0.02 has a magnitude below 0.0478 and gives the near
// end.
double byMagnitude(double measured, const Travel& travel) {
    if (!std::isfinite(measured)) return travel.middle();
    if (std::fabs(travel.nearEnd) > std::fabs(measured)) return travel.nearEnd;
    if (std::fabs(travel.farEnd) < std::fabs(measured)) return travel.farEnd;
    return measured;
}

double clamped(double measured, const Travel& travel) {
    if (!std::isfinite(measured)) return travel.middle();
    return std::clamp(measured, travel.nearEnd, travel.farEnd);
}

}  // namespace

FitRigColumns fitRigColumns(const XYZ::pointSet& saddleTrace, const XYZ::vector3& headTubeTopCentre) {
    FitRigColumns columns{seatXTravel.middle(), handlebarXTravel.middle(), seatHeightTravel.middle(),
                          handlebarHeightTravel.middle()};
    if (saddleTrace.size() >= 2) {
        const XYZ::vector3 saddle = saddleTrace.boxCenter();
        columns.seatX = byMagnitude(saddle.x + 2.005 * in, seatXTravel);
        columns.seatHeight = clamped(saddle.z - seatHeadDrop, seatHeightTravel);
    }
    if (headTubeTopCentre.isValid()) {
        columns.handlebarX = byMagnitude(headTubeTopCentre.x - 7.7 * in, handlebarXTravel);
    }
    // The height needs only a finite z, checked apart from the isValid test used for the handlebar
    // x.
    if (std::isfinite(headTubeTopCentre.z)) {
        columns.handlebarHeight = clamped(headTubeTopCentre.z - handlebarHeadDrop, handlebarHeightTravel);
    }
    return columns;
}

}  // namespace quarn
