/*
 * Minimizes a function_real over n variables by the downhill simplex method. minimize builds n + 1
 * vertices around the start point. Each iteration ranks the vertices and stops on a small relative
 * spread or after max_iterations_. Otherwise it replaces the worst vertex with a trial point along
 * the line through the centroid of the others, or shrinks every vertex toward the best. trial
 * writes its point into trial_, which minimize copies into a vertex when it accepts it, and
 * non-finite values count as doubleMax.
 */
#include "foundation/simplex_minimizer.h"

#include "foundation/constants.h"

#include <cmath>

namespace KZ {

void set_all(std::vector<double>& values, double value) {
    for (double& v : values) v = value;
}

simplex_minimizer::simplex_minimizer(unsigned n)
    : n_(n), vertices_(n + 1, std::vector<double>(n, 0.0)), centroid_(n, 0.0), trial_(n, 0.0), values_(n + 1, 0.0) {}

double simplex_minimizer::trial(double coefficient, unsigned worst) {
    const std::vector<double>& w = vertices_[worst];
    // With worst 4 and centroid 2, coefficient −1 gives 0, the reflection, and 0.5 gives 3, the
    // midpoint.
    for (unsigned j = 0; j < n_; ++j) trial_[j] = coefficient * w[j] + (1.0 - coefficient) * centroid_[j];
    ++trials_;
    return function_->value(trial_);
}

double simplex_minimizer::minimize(const function_real* function, const std::vector<double>& start,
                                   const std::vector<double>& steps, std::vector<double>& out) {
    // On bad input, unsetValue is returned and out is left untouched.
    if (function == nullptr || start.size() < n_ || steps.size() < n_) return unsetValue;
    iterations_ = 0;
    trials_ = 0;
    function_ = function;

    for (unsigned i = 0; i <= n_; ++i) {
        std::vector<double>& v = vertices_[i];
        for (unsigned j = 0; j < n_; ++j) v[j] = start[j];
        if (i < n_) {
            double step = steps[i];
            // A zero step becomes 1% of the start value, so a start of 5 gives 0.05; if the start
            // is also 0, the step is 0.01.
            if (step == 0.0) step = start[i] / 100.0;
            if (step == 0.0) step = 0.01;
            v[i] += step;
        }
        values_[i] = function_->value(v);
        if (!std::isfinite(values_[i])) values_[i] = doubleMax;
    }

    unsigned best = 0, worst = 0, nextWorst = 0;
    for (unsigned iteration = 1; iteration <= max_iterations_; ++iteration) {
        // Ranking. The indices carry over from the last iteration, and ties never
        // move the best vertex.
        for (unsigned i = 0; i <= n_; ++i) {
            if (!std::isfinite(values_[i])) {
                values_[i] = doubleMax;
                continue;
            }
            if (values_[i] < values_[best]) {
                best = i;
            } else if (values_[i] >= values_[worst]) {
                nextWorst = worst;
                worst = i;
            }
            if (values_[i] > values_[nextWorst] && i != worst) nextWorst = i;
        }
        // Equal best and worst values end the search; otherwise both values cannot be zero, so the
        // division below has a positive denominator.
        if (!(values_[best] < values_[worst])) break;
        spread_ =
            2.0 * std::fabs(values_[worst] - values_[best]) / (std::fabs(values_[worst]) + std::fabs(values_[best]));
        if (spread_ < tolerance_) break;

        set_all(centroid_, 0.0);
        for (unsigned i = 0; i <= n_; ++i) {
            if (i == worst) continue;
            for (unsigned j = 0; j < n_; ++j) centroid_[j] += vertices_[i][j];
        }
        // Divides by n because n of the n + 1 vertices were summed.
        for (double& c : centroid_) c /= n_;

        const double reflected = trial(-1.0, worst);
        if (reflected < values_[best]) {
            vertices_[worst] = trial_;
            values_[worst] = reflected;
            const double expanded = trial(2.0, worst);
            if (expanded < reflected) {
                vertices_[worst] = trial_;
                values_[worst] = expanded;
            }
        } else if (reflected <= values_[nextWorst]) {
            vertices_[worst] = trial_;
            values_[worst] = reflected;
        } else {
            const double contracted = trial(0.5, worst);
            if (contracted < values_[worst]) {
                vertices_[worst] = trial_;
                values_[worst] = contracted;
            } else {
                for (unsigned i = 0; i <= n_; ++i) {
                    if (i == best) continue;
                    for (unsigned j = 0; j < n_; ++j) vertices_[i][j] = (vertices_[i][j] + vertices_[best][j]) / 2.0;
                    // A shrunk vertex's value is not checked here; the next ranking turns a
                    // non-finite value into doubleMax.
                    values_[i] = function_->value(vertices_[i]);
                }
            }
        }
        iterations_ = iteration;
        // A false from the callback stops early; iterations_ already holds this completed
        // iteration.
        if (callback_ && !callback_(iteration, values_[best], vertices_[best])) break;
    }

    out = vertices_[best];
    // The best vertex is evaluated again, and that value is returned rather than the stored one.
    return function_->value(out);
}

}  // namespace KZ
