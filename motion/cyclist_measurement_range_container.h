#pragma once
// The recommended ranges of pose measurements for one bike frame class, in the
// units the pose table shows (whole degrees, whole millimetres), so the table
// can mark each value as inside or outside its range.

#include "foundation/constants.h"

#include <vector>

namespace quarn {

// One measurement's range; a bound that is not set (NaN) means no range.
struct CyclistMeasurementRange {
    int code = 0;
    double lowBound = KZ::unsetValue;
    double highBound = KZ::unsetValue;
};

class CyclistMeasurementRangeContainer {
public:
    // Builds the ranges of `frameClass` (0 road, 1 time trial, 2 mountain bike,
    // 3 triathlon). The knee bounds follow the signed-in operator's flexed-knee
    // presentation as it is now; a later change needs a new container. Any other
    // class has no ranges at all.
    explicit CyclistMeasurementRangeContainer(int frameClass);

    int frameClass() const { return frameClass_; }

    // Copies the range of `code` into `range` and returns true; returns false
    // with both bounds not set when the code has no record.
    bool findRange(int code, CyclistMeasurementRange& range) const;

private:
    int frameClass_;
    std::vector<CyclistMeasurementRange> ranges_;
};

}  // namespace quarn
