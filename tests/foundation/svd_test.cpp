/*
 * Tests ref_matrix, a matrix whose copies share storage, and its determinant, plus
 * svd_decomposition. expectDecomposes rebuilds each matrix from U, s and V and checks that the
 * columns of U and V are orthonormal and that s is non-negative and decreasing. Inputs that hold
 * NaN or infinity, that are wider than tall, or that are empty are expected to fail, with the
 * outputs filled with NaN.
 */
#include "foundation/svd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using KZ::ref_matrix;

// Fills row by row: with 3 columns, value k = 4 goes to (1, 1).
ref_matrix matrixOf(std::size_t rows, std::size_t columns, std::initializer_list<double> values) {
    ref_matrix a(rows, columns);
    std::size_t k = 0;
    for (double v : values) {
        a(k / columns, k % columns) = v;
        ++k;
    }
    return a;
}

// Checks the defining properties: A = U diag(s) V^T, orthonormal columns of U and
// V, singular values non-negative and in decreasing order.
void expectDecomposes(const ref_matrix& a, double tolerance = 1e-12) {
    const KZ::svd_decomposition svd(a);
    ASSERT_TRUE(svd.result().is_okay());
    const std::size_t m = a.rows(), n = a.columns();
    const ref_matrix& U = svd.U();
    const ref_matrix& V = svd.V();
    const std::vector<double>& s = svd.s();
    // s has one value per column, so U is rows × columns and V is columns × columns.
    ASSERT_EQ(s.size(), n);
    for (std::size_t k = 0; k < n; ++k) {
        EXPECT_GE(s[k], 0.0);
        if (k + 1 < n) {
            EXPECT_GE(s[k], s[k + 1]);
        }
    }
    for (std::size_t i = 0; i < m; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            double sum = 0.0;
            // This is entry (i, j) of U diag(s) Vᵀ, summed over the n singular values.
            for (std::size_t k = 0; k < n; ++k) sum += U(i, k) * s[k] * V(j, k);
            EXPECT_NEAR(sum, a(i, j), tolerance) << i << "," << j;
        }
    for (std::size_t p = 0; p < n; ++p)
        for (std::size_t q = 0; q < n; ++q) {
            double uu = 0.0, vv = 0.0;
            for (std::size_t i = 0; i < m; ++i) uu += U(i, p) * U(i, q);
            for (std::size_t i = 0; i < n; ++i) vv += V(i, p) * V(i, q);
            EXPECT_NEAR(uu, p == q ? 1.0 : 0.0, tolerance);
            EXPECT_NEAR(vv, p == q ? 1.0 : 0.0, tolerance);
        }
}

TEST(RefMatrix, CopiesShareAndCopyIsIndependent) {
    ref_matrix a(2, 2);
    a.fill(1.5);
    ref_matrix shared = a;
    shared(0, 1) = 7.0;
    // Assignment shares storage, so writing through the copy changes `a`. copy() gives storage of
    // its own.
    EXPECT_EQ(a(0, 1), 7.0);
    ref_matrix independent = a.copy();
    independent(0, 1) = -1.0;
    EXPECT_EQ(a(0, 1), 7.0);
    EXPECT_EQ(a[1][0], 1.5);

    KZ::ref_array block(3);
    EXPECT_EQ(block.use_count(), 1);
    {
        KZ::ref_array other = block;
        EXPECT_EQ(block.use_count(), 2);
    }
    EXPECT_EQ(block.use_count(), 1);
    block.release();
    EXPECT_EQ(block.size(), 0u);
    // A zero-size array reports a use count of 0.
    EXPECT_EQ(KZ::ref_array(0).use_count(), 0);
}

TEST(RefMatrix, Determinant) {
    struct Case {
        ref_matrix a;
        double expected;
    };
    // In the 2×2 case, 3·2 − 1·4 = 2. The swapped-rows identity gives −1.
    const Case cases[] = {
        {matrixOf(1, 1, {-4}), -4},
        {matrixOf(2, 2, {3, 1, 4, 2}), 2},
        {matrixOf(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}), 1},
        {matrixOf(3, 3, {2, -1, 0.5, 1, 3, -2, 0, 4, 1}), 25},
        {matrixOf(3, 3, {0, 1, 0, 1, 0, 0, 0, 0, 1}), -1},
        {matrixOf(4, 4, {2, 0, 0, 1, 0, 3, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2}), 9},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.a.determinant(), c.expected, 1e-12) << c.a.rows();
    // Non-square and empty matrices give NaN rather than a determinant.
    EXPECT_TRUE(std::isnan(ref_matrix(2, 3).determinant()));
    EXPECT_TRUE(std::isnan(ref_matrix().determinant()));
}

TEST(Svd, KnownSingularValues) {
    const KZ::svd_decomposition svd(matrixOf(3, 3, {3, 0, 0, 0, -5, 0, 0, 0, 1}));
    ASSERT_TRUE(svd.result().is_okay());
    // The diagonal 3, −5, 1 gives the magnitudes sorted 5, 3, 1, with the sign carried by U or V.
    EXPECT_NEAR(svd.s()[0], 5, 1e-14);
    EXPECT_NEAR(svd.s()[1], 3, 1e-14);
    EXPECT_NEAR(svd.s()[2], 1, 1e-14);
}

TEST(Svd, DecomposesAssortedMatrices) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> uniform(-2.0, 2.0);
    // Every matrix here has at least as many rows as columns, as the decomposition requires.
    for (std::size_t rows : {3u, 5u, 8u}) {
        ref_matrix a(rows, 3);
        for (std::size_t i = 0; i < rows; ++i)
            for (std::size_t j = 0; j < 3; ++j) a(i, j) = uniform(random);
        expectDecomposes(a);
    }
    expectDecomposes(matrixOf(3, 3, {1, 2, 3, 2, 4, 6, 1, 1, 1}));  // rank 2
    expectDecomposes(matrixOf(3, 3, {1, 1, 1, 1, 1, 1, 1, 1, 1}));  // rank 1
    expectDecomposes(matrixOf(3, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The entries span 1e-200 to 1e200, so the absolute tolerance is scaled to the large entry.
    expectDecomposes(matrixOf(4, 2, {1e-200, 0, 0, 1e200, 0, 0, 0, 0}), 1e188);
    expectDecomposes(matrixOf(1, 1, {-2}));
}

TEST(Svd, RejectsNonFiniteAndWideInput) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double bad : {nan, inf, -inf}) {
        const KZ::svd_decomposition svd(matrixOf(3, 3, {1, 0, 0, 0, bad, 0, 0, 0, 1}));
        EXPECT_TRUE(svd.result().is_failure());
        EXPECT_TRUE(std::isnan(svd.s()[0]));
        EXPECT_TRUE(std::isnan(svd.V()(0, 0)));
    }
    // A 2×3 matrix is wider than tall and fails, as does an empty matrix.
    EXPECT_TRUE(KZ::svd_decomposition(ref_matrix(2, 3)).result().is_failure());
    EXPECT_TRUE(KZ::svd_decomposition(ref_matrix()).result().is_failure());
}

}  // namespace
