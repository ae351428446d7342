#pragma once
// The picture of a knee path that reports show: the path in the frontal plane,
// centred, in millimetres, on white, rising segments green and falling ones red.
// No widget is needed, so the report writers draw it without the pose pages.

#include "foundation/vector3.h"

#include <QImage>

#include <vector>

namespace quarn {

// Knee positions in metres, oldest first. A square image just large enough for
// the path plus a margin; no points, or points that are not finite, give a blank
// white 25 x 25 image.
QImage renderKneeTracingImage(std::vector<XYZ::vector3> points);

}  // namespace quarn
