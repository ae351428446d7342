#pragma once
// The tracker's three fixed axes, in tracker coordinates. The digitizing views
// look along them, the probe menu points along the opposite of the third, and a
// bike measured without its wheels takes the third as its vertical.

#include "foundation/vector3.h"

namespace quarn {

inline constexpr XYZ::vector3 trackerAxis1{-1.0, 0.0, 0.0};
inline constexpr XYZ::vector3 trackerAxis2{0.0, 0.0, -1.0};
inline constexpr XYZ::vector3 trackerAxis3{0.0, -1.0, 0.0};

}  // namespace quarn
