#pragma once
// The Nelder-Mead downhill simplex minimiser of a function_real.
//
// Fitted results depend on the start simplex, the ranking of the vertices and the
// acceptance tests, so these are kept exactly as the fits were tuned with.

#include "foundation/function_real.h"

#include <functional>
#include <utility>
#include <vector>

namespace KZ {

// Called after each iteration with its number, the best value and the best
// vertex; returning false stops the run.
using simplex_callback = std::function<bool(unsigned iteration, double best, const std::vector<double>& vertex)>;

class simplex_minimizer {
public:
    explicit simplex_minimizer(unsigned n);

    // The run stops when the relative spread of the values falls below it (0
    // never stops a run early).
    void set_tolerance(double tolerance) { tolerance_ = tolerance; }
    void set_max_iterations(unsigned iterations) { max_iterations_ = iterations; }
    void set_callback(simplex_callback callback) { callback_ = std::move(callback); }

    // Minimises `function` from `start` with the initial `steps` (n values each; a
    // step of 0 becomes start / 100, or 0.01 when that is 0 too). `out` receives
    // the best vertex and the result is the function's value there. A null
    // function, or start or steps shorter than n, give NaN and leave `out` alone.
    double minimize(const function_real* function, const std::vector<double>& start, const std::vector<double>& steps,
                    std::vector<double>& out);

    // Iterations of the last run that moved the simplex.
    unsigned iterations() const { return iterations_; }
    // Trial evaluations of the last run (reflections, expansions, contractions).
    unsigned trial_evaluations() const { return trials_; }
    // The last relative spread of the vertex values.
    double last_spread() const { return spread_; }
    const std::vector<std::vector<double>>& vertices() const { return vertices_; }

private:
    double trial(double coefficient, unsigned worst);

    unsigned n_;
    const function_real* function_ = nullptr;
    simplex_callback callback_;
    double tolerance_ = 0.0;
    double spread_ = 0.0;
    unsigned max_iterations_ = 1000;
    unsigned iterations_ = 0;
    unsigned trials_ = 0;
    std::vector<std::vector<double>> vertices_;
    std::vector<double> centroid_;
    std::vector<double> trial_;
    std::vector<double> values_;
};

// Sets every element to `value`.
void set_all(std::vector<double>& values, double value);

}  // namespace KZ
