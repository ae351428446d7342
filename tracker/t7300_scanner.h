#pragma once
// Reads the numbers of one 7300 output line the way the C scan conversions do
// (%d, %lf, %X: each skips leading white space and stops at the first character
// it cannot use), but independent of the process locale, so a decimal-comma
// locale can never change what a device line means.

#include <cstdint>
#include <string_view>

namespace KZ::t7300 {

class line_scanner {
public:
    explicit line_scanner(std::string_view text) : text_(text) {}

    // Each returns false and leaves the target untouched when the conversion fails.
    bool literal(char c);            // exactly this character, no white space skipped
    bool integer(int& value);        // %d; out of range fails
    bool real(double& value);        // %lf, including inf and nan; out of range fails
    bool hex(std::uint32_t& value);  // %X, with an optional 0x prefix
    bool character(char& value);     // %c

private:
    void skip_space();
    // After white space and an optional plus sign; npos when no number can start.
    std::size_t number_start();

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace KZ::t7300
