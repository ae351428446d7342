#pragma once
// Shared-by-reference arrays and matrices of doubles, and the thin singular value
// decomposition that the rigid-body fit and the line fit rest on.

#include "foundation/status.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace KZ {

// An array of doubles shared by reference: copies share one block, which is freed
// with its last holder. An empty array holds no block.
class ref_array {
public:
    ref_array() = default;
    explicit ref_array(std::size_t n);  // n zeros

    std::size_t size() const { return size_; }
    double* data() const { return block_.get(); }
    double& operator[](std::size_t i) const { return block_[i]; }
    // How many arrays share the block (0 when empty).
    long use_count() const { return block_.use_count(); }
    // Lets go of the block; this array becomes empty.
    void release();

private:
    std::shared_ptr<double[]> block_;
    std::size_t size_ = 0;
};

// An m by n matrix of doubles shared by reference; element (i, j) is row i, column j.
// Copying and assignment share the elements; copy() makes an independent matrix.
class ref_matrix {
public:
    ref_matrix() = default;
    ref_matrix(std::size_t rows, std::size_t columns);  // all zeros

    std::size_t rows() const { return rows_; }
    std::size_t columns() const { return columns_; }
    double& operator()(std::size_t i, std::size_t j) const { return elements_[i * columns_ + j]; }
    double* operator[](std::size_t i) const { return elements_.data() + i * columns_; }

    void fill(double value);
    ref_matrix copy() const;
    // NaN when the matrix is not square or is empty.
    double determinant() const;

private:
    ref_array elements_;
    std::size_t rows_ = 0;
    std::size_t columns_ = 0;
};

// A = U diag(s) V^T for an m by n matrix A with m >= n: U is m by n, s holds the
// singular values in decreasing order (all >= 0), V is n by n.
//
// The decomposition fails at once on a non-finite element, on m < n or an empty
// matrix, and when the QR iterations do not converge within their limit; then
// result() is a failure and U, s and V hold NaN.
class svd_decomposition {
public:
    explicit svd_decomposition(const ref_matrix& a);  // `a` itself is not changed

    status result() const { return result_; }
    const ref_matrix& U() const { return u_; }
    const std::vector<double>& s() const { return s_; }
    const ref_matrix& V() const { return v_; }

private:
    bool decompose(ref_matrix a);
    void markFailed();

    std::size_t m_ = 0;
    std::size_t n_ = 0;
    ref_matrix u_;
    std::vector<double> s_;
    ref_matrix v_;
    status result_ = status_okay;
};

}  // namespace KZ
