#pragma once
// A real-valued cost of a vector of real parameters, as the simplex minimiser
// minimises it.

#include <vector>

namespace KZ {

class function_real {
public:
    virtual ~function_real() = default;
    // Whether the parameters lie in the function's domain. Every cost answers true,
    // and the minimiser never asks.
    virtual bool accepts(const std::vector<double>& /*parameters*/) const { return true; }
    // The cost at the parameters.
    virtual double value(const std::vector<double>& parameters) const = 0;
};

}  // namespace KZ
