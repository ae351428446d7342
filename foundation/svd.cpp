/*
 * Provides dense matrices and a thin singular value decomposition. ref_array owns a zero-filled
 * block of doubles. ref_matrix keeps rows * columns elements and offers fill, an independent copy
 * and a determinant. svd_decomposition validates its matrix and passes a copy to decompose. On
 * rejection or non-convergence it fills U, V and the singular values with unsetValue and sets a
 * failure status. decompose reduces the copy to bidiagonal form with Householder reflections,
 * accumulates U and V from the stored reflections, then runs QR sweeps until the super-diagonal
 * vanishes, leaving the singular values sorted in descending order.
 */
#include "foundation/svd.h"

#include "foundation/constants.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace KZ {

ref_array::ref_array(std::size_t n) {
    if (n == 0) return;
    // The trailing () value-initialises the block, so every element starts at 0.0. A zero size
    // keeps no block at all.
    block_.reset(new double[n]());
    size_ = n;
}

void ref_array::release() {
    block_.reset();
    size_ = 0;
}

ref_matrix::ref_matrix(std::size_t rows, std::size_t columns)
    : elements_(rows * columns), rows_(rows), columns_(columns) {}

void ref_matrix::fill(double value) {
    std::fill(elements_.data(), elements_.data() + elements_.size(), value);
}

ref_matrix ref_matrix::copy() const {
    // A freshly sized matrix receives the elements, so the result has its own storage.
    ref_matrix result(rows_, columns_);
    std::copy(elements_.data(), elements_.data() + elements_.size(), result.elements_.data());
    return result;
}

double ref_matrix::determinant() const {
    const std::size_t n = rows_;
    // An empty or non-square matrix has no determinant and gives unsetValue.
    if (n == 0 || n != columns_) return unsetValue;
    const ref_matrix& a = *this;
    if (n == 1) return a(0, 0);
    if (n == 2) return a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0);
    if (n == 3) {
        // Sum of the wrapped diagonals minus the sum of the wrapped anti-diagonals.
        double sum = 0.0;
        for (std::size_t i = 0; i < 3; ++i) {
            double diagonal = 1.0, antiDiagonal = 1.0;
            for (std::size_t r = 0; r < 3; ++r) {
                // For i = 0 this multiplies a(0,0) a(1,1) a(2,2) and a(0,0) a(1,2) a(2,1). Each i
                // shifts the starting column by one.
                diagonal *= a(r, (i + r) % 3);
                antiDiagonal *= a(r, (i + 3 - r) % 3);
            }
            sum += diagonal - antiDiagonal;
        }
        return sum;
    }
    // Larger sizes: Gaussian elimination with partial pivoting on a copy.
    ref_matrix w = copy();
    // Each row swap flips the sign, and the product of the pivots gives the magnitude.
    double det = 1.0;
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t pivot = k;
        for (std::size_t i = k + 1; i < n; ++i)
            if (std::fabs(w(i, k)) > std::fabs(w(pivot, k))) pivot = i;
        // A pivot column that is all zero means the matrix is singular, so the result is exactly
        // 0.
        if (w(pivot, k) == 0.0) return 0.0;
        if (pivot != k) {
            for (std::size_t j = 0; j < n; ++j) std::swap(w(k, j), w(pivot, j));
            det = -det;
        }
        det *= w(k, k);
        for (std::size_t i = k + 1; i < n; ++i) {
            // Earlier columns of these rows are already zero, so only columns from k onward are
            // updated.
            const double f = w(i, k) / w(k, k);
            for (std::size_t j = k; j < n; ++j) w(i, j) -= f * w(k, j);
        }
    }
    return det;
}

svd_decomposition::svd_decomposition(const ref_matrix& a) : m_(a.rows()), n_(a.columns()) {
    // The decomposition needs at least as many rows as columns.
    if (m_ == 0 || n_ == 0 || m_ < n_) {
        markFailed();
        return;
    }
    // A NaN or infinite entry fails before any work, so no non-finite value reaches the iteration.
    for (std::size_t i = 0; i < m_; ++i)
        for (std::size_t j = 0; j < n_; ++j)
            if (!std::isfinite(a(i, j))) {
                markFailed();
                return;
            }
    // decompose receives its own copy, so the caller's matrix is left unchanged.
    if (!decompose(a.copy())) markFailed();
}

void svd_decomposition::markFailed() {
    // The failed result has the same shapes as a successful one: U m x n, V n x n and n values.
    u_ = ref_matrix(m_, n_);
    u_.fill(unsetValue);
    v_ = ref_matrix(n_, n_);
    v_.fill(unsetValue);
    s_.assign(n_, unsetValue);
    result_ = status_failure;
}

// Golub-Kahan-Reinsch: Householder reduction to bidiagonal form, then implicit-shift
// QR steps on the bidiagonal, with U and V always formed. The work matrix `A` is a
// private copy. Returns false when a singular value does not converge.
bool svd_decomposition::decompose(ref_matrix A) {
    const int m = static_cast<int>(m_);
    const int n = static_cast<int>(n_);
    // U gets only n columns (the thin form).
    const int nu = n;
    // A singular value that has not converged after this many QR steps never will:
    // healthy matrices need a handful.
    const int maxStepsPerValue = 75;

    u_ = ref_matrix(m_, n_);
    v_ = ref_matrix(n_, n_);
    // Because the constructor ensures m >= n, this size is always n.
    s_.assign(std::min(m + 1, n), 0.0);
    ref_matrix& U = u_;
    ref_matrix& V = v_;
    std::vector<double>& s = s_;
    std::vector<double> e(n, 0.0);
    std::vector<double> work(m, 0.0);

    // These are the numbers of column and row reflections. A 3x3 matrix gives nct 2 and nrt 1; a
    // 4x2 matrix gives nct 2 and nrt 0.
    const int nct = std::min(m - 1, n);
    const int nrt = std::max(0, std::min(n - 2, m));
    for (int k = 0; k < std::max(nct, nrt); ++k) {
        if (k < nct) {
            // The k-th column's Householder reflection; s[k] holds its diagonal.
            s[k] = 0.0;
            // hypot accumulates the column norm without overflowing or underflowing in the
            // squares.
            for (int i = k; i < m; ++i) s[k] = std::hypot(s[k], A(i, k));
            if (s[k] != 0.0) {
                // Giving the norm the sign of A(k,k) makes the 1.0 added below increase the
                // diagonal, avoiding cancellation.
                if (A(k, k) < 0.0) s[k] = -s[k];
                for (int i = k; i < m; ++i) A(i, k) /= s[k];
                A(k, k) += 1.0;
            }
            // After the reflection the diagonal entry is minus the signed norm.
            s[k] = -s[k];
        }
        for (int j = k + 1; j < n; ++j) {
            if (k < nct && s[k] != 0.0) {
                double t = 0.0;
                for (int i = k; i < m; ++i) t += A(i, k) * A(i, j);
                t = -t / A(k, k);
                // This applies the reflection I - v v^T / v_k to column j, with v stored in column
                // k.
                for (int i = k; i < m; ++i) A(i, j) += t * A(i, k);
            }
            e[j] = A(k, j);  // the row to be reflected next
        }
        // The reflection vector is kept in U so that U can be accumulated from it after the
        // reduction.
        if (k < nct)
            for (int i = k; i < m; ++i) U(i, k) = A(i, k);
        if (k < nrt) {
            // The k-th row's Householder reflection; e[k] holds the super-diagonal.
            e[k] = 0.0;
            for (int i = k + 1; i < n; ++i) e[k] = std::hypot(e[k], e[i]);
            if (e[k] != 0.0) {
                // The same sign choice as for columns, applied to the leading element of the row.
                if (e[k + 1] < 0.0) e[k] = -e[k];
                for (int i = k + 1; i < n; ++i) e[i] /= e[k];
                e[k + 1] += 1.0;
            }
            e[k] = -e[k];
            if (k + 1 < m && e[k] != 0.0) {
                for (int i = k + 1; i < m; ++i) work[i] = 0.0;
                for (int j = k + 1; j < n; ++j)
                    for (int i = k + 1; i < m; ++i) work[i] += e[j] * A(i, j);
                for (int j = k + 1; j < n; ++j) {
                    const double t = -e[j] / e[k + 1];
                    for (int i = k + 1; i < m; ++i) A(i, j) += t * work[i];
                }
            }
            // The row reflection vector is kept in V for the accumulation below.
            for (int i = k + 1; i < n; ++i) V(i, k) = e[i];
        }
    }

    // The bidiagonal matrix of order p.
    int p = std::min(n, m + 1);
    // These are the bidiagonal entries no reflection produced. For 3x3, s[2] = A(2,2), e[1] =
    // A(1,2) and e[2] = 0.
    if (nct < n) s[nct] = A(nct, nct);
    if (m < p) s[p - 1] = 0.0;
    if (nrt + 1 < p) e[nrt] = A(nrt, p - 1);
    e[p - 1] = 0.0;

    // Form U.
    for (int j = nct; j < nu; ++j) {
        // Columns beyond the reflections start as unit columns.
        for (int i = 0; i < m; ++i) U(i, j) = 0.0;
        U(j, j) = 1.0;
    }
    // Reflections are applied from last to first, so each acts on columns already formed.
    for (int k = nct - 1; k >= 0; --k) {
        if (s[k] != 0.0) {
            for (int j = k + 1; j < nu; ++j) {
                double t = 0.0;
                for (int i = k; i < m; ++i) t += U(i, k) * U(i, j);
                t = -t / U(k, k);
                for (int i = k; i < m; ++i) U(i, j) += t * U(i, k);
            }
            // Negating and adding 1 on the diagonal turns the stored vector into the reflection's
            // own column.
            for (int i = k; i < m; ++i) U(i, k) = -U(i, k);
            U(k, k) = 1.0 + U(k, k);
            for (int i = 0; i < k; ++i) U(i, k) = 0.0;
        } else {
            // A zero column had no reflection, so its U column is the unit column.
            for (int i = 0; i < m; ++i) U(i, k) = 0.0;
            U(k, k) = 1.0;
        }
    }

    // Form V.
    for (int k = n - 1; k >= 0; --k) {
        if (k < nrt && e[k] != 0.0) {
            for (int j = k + 1; j < nu; ++j) {
                double t = 0.0;
                for (int i = k + 1; i < n; ++i) t += V(i, k) * V(i, j);
                t = -t / V(k + 1, k);
                for (int i = k + 1; i < n; ++i) V(i, j) += t * V(i, k);
            }
        }
        // Row reflection k touches only indices above k, so column k of V is the unit column.
        for (int i = 0; i < n; ++i) V(i, k) = 0.0;
        V(k, k) = 1.0;
    }

    // QR iterations on the bidiagonal until every singular value has converged.
    const int pp = p - 1;
    int steps = 0;
    const double eps = doubleEpsilon;
    // This absolute floor joins the relative test, so entries near zero next to zero neighbours
    // still count as negligible.
    const double tiny = std::ldexp(1.0, -966);
    // Rotates columns a and b in place over the first `rows` rows; U and V both receive every
    // rotation applied to the bidiagonal.
    auto rotateColumns = [](ref_matrix& M, int rows, int a, int b, double cs, double sn) {
        for (int i = 0; i < rows; ++i) {
            const double t = cs * M(i, a) + sn * M(i, b);
            M(i, b) = -sn * M(i, a) + cs * M(i, b);
            M(i, a) = t;
        }
    };
    // p is the order of the part that has not yet converged; each converged value lowers it by
    // one.
    while (p > 0) {
        // Find the block to work on: e[k] negligible ends it below.
        int k;
        // Finds the highest negligible e[k] below p - 1, or ends with k = -1 when there is none.
        for (k = p - 2; k >= 0; --k) {
            if (std::fabs(e[k]) <= tiny + eps * (std::fabs(s[k]) + std::fabs(s[k + 1]))) {
                e[k] = 0.0;
                break;
            }
        }
        int kase;
        if (k == p - 2) {
            kase = 4;  // s[p-1] has converged
        } else {
            int ks;
            // Looks for a negligible diagonal entry in the block, with the tolerance scaled by the
            // neighbouring super-diagonal entries.
            for (ks = p - 1; ks > k; --ks) {
                const double t = (ks != p ? std::fabs(e[ks]) : 0.0) + (ks != k + 1 ? std::fabs(e[ks - 1]) : 0.0);
                if (std::fabs(s[ks]) <= tiny + eps * t) {
                    s[ks] = 0.0;
                    break;
                }
            }
            if (ks == k) {
                kase = 3;  // a QR step
            } else if (ks == p - 1) {
                kase = 1;  // s[p-1] is negligible: deflate
            } else {
                kase = 2;  // s[ks] is negligible: split
                k = ks;
            }
        }
        // From here on k is the first index of the block being worked on.
        ++k;

        switch (kase) {
            case 1: {
                // Chases e[p-2] upward with rotations from the right, so only V changes.
                double f = e[p - 2];
                e[p - 2] = 0.0;
                for (int j = p - 2; j >= k; --j) {
                    double t = std::hypot(s[j], f);
                    const double cs = s[j] / t, sn = f / t;
                    s[j] = t;
                    if (j != k) {
                        f = -sn * e[j - 1];
                        e[j - 1] = cs * e[j - 1];
                    }
                    rotateColumns(V, n, j, p - 1, cs, sn);
                }
            } break;
            case 2: {
                // With s[k-1] zero, chases e[k-1] down the block with rotations from the left, so
                // only U changes.
                double f = e[k - 1];
                e[k - 1] = 0.0;
                for (int j = k; j < p; ++j) {
                    double t = std::hypot(s[j], f);
                    const double cs = s[j] / t, sn = f / t;
                    s[j] = t;
                    f = -sn * e[j];
                    e[j] = cs * e[j];
                    rotateColumns(U, m, j, k - 1, cs, sn);
                }
            } break;
            case 3: {
                // steps is reset whenever a value converges, so the cap counts QR steps per
                // singular value.
                if (++steps > maxStepsPerValue) return false;
                // Dividing by the largest entry involved keeps the squares in the shift from
                // overflowing or underflowing.
                const double scale = std::max(
                    {std::fabs(s[p - 1]), std::fabs(s[p - 2]), std::fabs(e[p - 2]), std::fabs(s[k]), std::fabs(e[k])});
                const double sp = s[p - 1] / scale, spm1 = s[p - 2] / scale, epm1 = e[p - 2] / scale;
                const double sk = s[k] / scale, ek = e[k] / scale;
                // The shift comes from the trailing 2x2 block of B^T B, and the c / (b + shift)
                // form avoids cancellation.
                const double b = ((spm1 + sp) * (spm1 - sp) + epm1 * epm1) / 2.0;
                const double c = (sp * epm1) * (sp * epm1);
                double shift = 0.0;
                if (b != 0.0 || c != 0.0) {
                    shift = std::sqrt(b * b + c);
                    if (b < 0.0) shift = -shift;
                    shift = c / (b + shift);
                }
                double f = (sk + sp) * (sk - sp) + shift;
                double g = sk * ek;
                // Each pass applies a right rotation (V) and then a left rotation (U), pushing the
                // bulge one row down.
                for (int j = k; j < p - 1; ++j) {
                    double t = std::hypot(f, g);
                    double cs = f / t, sn = g / t;
                    if (j != k) e[j - 1] = t;
                    f = cs * s[j] + sn * e[j];
                    e[j] = cs * e[j] - sn * s[j];
                    g = sn * s[j + 1];
                    s[j + 1] = cs * s[j + 1];
                    rotateColumns(V, n, j, j + 1, cs, sn);
                    t = std::hypot(f, g);
                    cs = f / t;
                    sn = g / t;
                    s[j] = t;
                    f = cs * e[j] + sn * s[j + 1];
                    s[j + 1] = -sn * e[j] + cs * s[j + 1];
                    g = sn * e[j + 1];
                    e[j + 1] = cs * e[j + 1];
                    if (j < m - 1) rotateColumns(U, m, j, j + 1, cs, sn);
                }
                e[p - 2] = f;
            } break;
            case 4: {
                // Make the singular value non-negative, then sort it into place.
                if (s[k] <= 0.0) {
                    // A negative value is made positive and its V column is negated, so U S V^T is
                    // unchanged.
                    s[k] = (s[k] < 0.0 ? -s[k] : 0.0);
                    for (int i = 0; i <= pp; ++i) V(i, k) = -V(i, k);
                }
                // Bubbles the value down while the next one is larger, swapping U and V columns
                // alongside, so the values end up in descending order.
                while (k < pp && s[k] < s[k + 1]) {
                    std::swap(s[k], s[k + 1]);
                    if (k < n - 1)
                        for (int i = 0; i < n; ++i) std::swap(V(i, k + 1), V(i, k));
                    if (k < m - 1)
                        for (int i = 0; i < m; ++i) std::swap(U(i, k + 1), U(i, k));
                    ++k;
                }
                steps = 0;
                --p;
            } break;
        }
    }
    return true;
}

}  // namespace KZ
