#pragma once
// How well a pedal-spindle offset explains a capture: the spindle points it gives
// over the newest frames should lie on a circle.

#include "foundation/curves.h"
#include "foundation/function_real.h"

namespace quarn {

class Motion;

class pedalSpindleErrorFunction : public KZ::function_real {
public:
    // Newest frames scored.
    static constexpr int scoredFrames = 48;

    explicit pedalSpindleErrorFunction(const Motion& motion);

    // The circle error in metres of the offset (x, z); keeps the fitted circle.
    double value(const std::vector<double>& xz) const override;
    // Copies the last fitted circle out when it is valid.
    bool getCircle(XYZ::circle& out) const;
    double radius() const { return circle_.semiAxisA().length(); }

private:
    const Motion& motion_;
    mutable XYZ::circle circle_;
};

}  // namespace quarn
