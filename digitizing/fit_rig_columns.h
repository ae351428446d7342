#pragma once
// Where the adjustable columns of the fitting rig stand in the fit-bike drawing:
// the seat and handlebar columns follow the measured saddle and head-tube top
// within their travel. Positions are in metres in bike coordinates (x forwards
// from the rig's origin, heights upwards).

#include "foundation/point_set.h"
#include "foundation/vector3.h"

namespace quarn {

struct FitRigColumns {
    double seatX;
    double handlebarX;
    double seatHeight;
    double handlebarHeight;
};

// A column without a measurement (a saddle trace of fewer than 2 points, a
// head-tube top that is not set) stands in the middle of its travel. Horizontal
// positions are compared by magnitude: below the near end of the travel gives the
// near end, beyond the far end gives the far end, whatever the sign of the
// measured position. Heights are clamped to the travel.
FitRigColumns fitRigColumns(const XYZ::pointSet& saddleTrace, const XYZ::vector3& headTubeTopCentre);

}  // namespace quarn
