#pragma once
// A Norvale sensor model of our own: two sensors read across, two read up, all
// looking along +z from two metres behind the origin, in pixel-like units that
// stay positive for points within a metre of the origin.

#include "tracker/norvale_frames.h"
#include "tracker/norvale_sensor_model.h"

namespace quarn::test {

inline KZ::norvale::sensor_model norvaleTestModel() {
    using D = std::array<double, 9>;
    return {{{D{1000, 0, 0, 1000, 0, 0, 1, 2, 0}},
             {D{-1000, 0, 0, 1000, 0, 0, 1, 2, 0}},
             {D{0, 1000, 0, 1000, 0, 0, 1, 2, 0}},
             {D{0, -1000, 0, 1000, 0, 0, 1, 2, 0}}}};
}

// What sensor k of the model reads for a point.
inline double norvaleTestReading(const KZ::norvale::sensor_model& model, int k, double x, double y, double z) {
    const auto& d = model[static_cast<std::size_t>(k)].d;
    return (d[0] * x + d[1] * y + d[2] * z + d[3]) / (d[4] * x + d[5] * y + d[6] * z + d[7]);
}

}  // namespace quarn::test
