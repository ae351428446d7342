#include "foundation/simplex_minimizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();

class Quadratic : public KZ::function_real {
public:
    double value(const std::vector<double>& p) const override {
        ++evaluations;
        if (nanAtOrigin && p[0] == 0.0 && p[1] == 0.0) return nan;
        return (p[0] - 1) * (p[0] - 1) + (p[1] + 2) * (p[1] + 2) + offset;
    }
    bool nanAtOrigin = false;
    double offset = 0.0;
    mutable int evaluations = 0;
};

class Constant : public KZ::function_real {
public:
    double value(const std::vector<double>&) const override { return 4.0; }
};

// A one-parameter function given by a table at the points a run visits, x^2 elsewhere.
class Table : public KZ::function_real {
public:
    explicit Table(std::map<double, double> values) : values_(std::move(values)) {}
    double value(const std::vector<double>& p) const override {
        const auto found = values_.find(p[0]);
        return found != values_.end() ? found->second : p[0] * p[0];
    }

private:
    std::map<double, double> values_;
};

TEST(SimplexMinimizer, StartSimplex) {
    struct Case {
        std::vector<double> start, steps;
        std::vector<std::vector<double>> vertices;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}, {{0.01, 0}, {0, 0.01}, {0, 0}}},
        {{5, 0}, {0, 0}, {{5.05, 0}, {5, 0.01}, {5, 0}}},
        {{1, -2}, {0.5, -0.25}, {{1.5, -2}, {1, -2.25}, {1, -2}}},
    };
    for (const Case& c : cases) {
        KZ::simplex_minimizer minimizer(2);
        minimizer.set_max_iterations(0);
        const Quadratic f;
        std::vector<double> out;
        minimizer.minimize(&f, c.start, c.steps, out);
        ASSERT_EQ(minimizer.vertices().size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(minimizer.vertices()[i][0], c.vertices[i][0]) << i;
            EXPECT_DOUBLE_EQ(minimizer.vertices()[i][1], c.vertices[i][1]) << i;
        }
    }
}

TEST(SimplexMinimizer, QuadraticConvergesWithinOneHundredIterations) {
    KZ::simplex_minimizer minimizer(2);
    minimizer.set_max_iterations(100);
    const Quadratic f;
    std::vector<double> out;
    const double best = minimizer.minimize(&f, {0, 0}, {0.1, 0.1}, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NEAR(out[0], 1.0, 1e-4);
    EXPECT_NEAR(out[1], -2.0, 1e-4);
    EXPECT_DOUBLE_EQ(best, f.value(out));
    EXPECT_LT(best, 1e-8);
}

TEST(SimplexMinimizer, ToleranceZeroRunsEveryIteration) {
    KZ::simplex_minimizer minimizer(2);
    minimizer.set_max_iterations(100);
    unsigned calls = 0;
    minimizer.set_callback([&calls](unsigned iteration, double, const std::vector<double>&) {
        ++calls;
        EXPECT_EQ(iteration, calls);
        return true;
    });
    const Quadratic f;
    std::vector<double> out;
    minimizer.minimize(&f, {3, 3}, {0.1, 0.1}, out);
    EXPECT_EQ(minimizer.iterations(), 100u);
    EXPECT_EQ(calls, 100u);

    // A tolerance stops the run once the values agree that closely (relative to
    // their size, so the minimum must not be 0).
    KZ::simplex_minimizer tolerant(2);
    tolerant.set_tolerance(1e-3);
    Quadratic lifted;
    lifted.offset = 1.0;
    tolerant.minimize(&lifted, {3, 3}, {0.1, 0.1}, out);
    EXPECT_LT(tolerant.iterations(), 100u);
    EXPECT_LT(tolerant.last_spread(), 1e-3);
}

TEST(SimplexMinimizer, CallbackCanStopTheRun) {
    KZ::simplex_minimizer minimizer(2);
    minimizer.set_callback([](unsigned iteration, double, const std::vector<double>&) { return iteration < 3; });
    const Quadratic f;
    std::vector<double> out;
    minimizer.minimize(&f, {3, 3}, {0.1, 0.1}, out);
    EXPECT_EQ(minimizer.iterations(), 3u);
}

TEST(SimplexMinimizer, ConstantFunctionStopsAtOnceAtVertexZero) {
    KZ::simplex_minimizer minimizer(2);
    const Constant f;
    std::vector<double> out;
    EXPECT_EQ(minimizer.minimize(&f, {1, 1}, {0.5, 0.5}, out), 4.0);
    EXPECT_EQ(minimizer.iterations(), 0u);
    EXPECT_EQ(minimizer.trial_evaluations(), 0u);
    EXPECT_EQ(out, (std::vector<double>{1.5, 1}));
}

TEST(SimplexMinimizer, NanAtTheStartStillRuns) {
    KZ::simplex_minimizer minimizer(2);
    minimizer.set_max_iterations(100);
    Quadratic f;
    f.nanAtOrigin = true;
    std::vector<double> out;
    minimizer.minimize(&f, {0, 0}, {0.1, 0.1}, out);
    EXPECT_NEAR(out[0], 1.0, 1e-3);
    EXPECT_NEAR(out[1], -2.0, 1e-3);
}

TEST(SimplexMinimizer, NullFunctionOrShortStartGiveNan) {
    KZ::simplex_minimizer minimizer(2);
    std::vector<double> out{7, 7};
    EXPECT_TRUE(std::isnan(minimizer.minimize(nullptr, {0, 0}, {0, 0}, out)));
    const Quadratic f;
    EXPECT_TRUE(std::isnan(minimizer.minimize(&f, {0}, {0, 0}, out)));
    EXPECT_EQ(out, (std::vector<double>{7, 7}));
}

// Hand-worked runs of one parameter from the start 0 with the step 1 (vertices 1
// and 0), checking the acceptance rules step by step.
TEST(SimplexMinimizer, ReflectionExpansionContractionAndShrink) {
    struct Case {
        const char* name;
        std::map<double, double> table;
        unsigned iterations;
        std::vector<double> vertices;
        unsigned trials;
    };
    const Case cases[] = {
        // Reflection to -1 is no better than the best (0); as good as the
        // next-worst, which with one parameter is the worst itself: it stays.
        {"reflection kept", {}, 1, {-1, 0}, 1},
        // Reflection worse than the worst; the contraction to 0.5 beats it.
        {"contraction", {{1, 1}, {0, 0}, {-1, 2}, {0.5, 0.25}}, 1, {0.5, 0}, 2},
        // Reflection to -1 beats the best; the expansion to -2 beats the reflection.
        {"expansion", {{1, 4}, {0, 1}, {-1, 0.5}, {-2, 0.25}}, 1, {-2, 0}, 2},
        // Reflection beats the best, the expansion does not: the reflection stays.
        {"reflection", {{1, 4}, {0, 1}, {-1, 0.5}, {-2, 0.75}}, 1, {-1, 0}, 2},
        // Neither the reflection nor the contraction beats the worst: shrink.
        {"shrink", {{1, 1}, {0, 0}, {-1, 5}, {0.5, 3}}, 1, {0.5, 0}, 2},
    };
    for (const Case& c : cases) {
        KZ::simplex_minimizer minimizer(1);
        minimizer.set_max_iterations(c.iterations);
        const Table f(c.table);
        std::vector<double> out;
        minimizer.minimize(&f, {0}, {1}, out);
        EXPECT_EQ(minimizer.vertices()[0][0], c.vertices[0]) << c.name;
        EXPECT_EQ(minimizer.vertices()[1][0], c.vertices[1]) << c.name;
        EXPECT_EQ(minimizer.trial_evaluations(), c.trials) << c.name;
    }
}

}  // namespace
