#include "motion/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace quarn {

void appendFixed(std::string& text, double value, int decimals) {
    if (!std::isfinite(value)) {
        text += std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
        return;
    }
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    text.append(buffer, result.ec == std::errc() ? result.ptr : buffer);
}

namespace {

// A plain decimal ("-12.345") of at most 15 digits, the form every pose file
// number has, read at `at` of a NUL-terminated text: the digits make an exact
// integer and the power of ten is exact, so one division gives the correctly
// rounded value from_chars would. Null for any other form (exponents included).
const char* readPlainDecimal(const char* at, double& value) {
    constexpr int maxDigits = 15;
    static constexpr double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = *at == '-';
    const char* p = negative ? at + 1 : at;
    std::uint64_t digits = 0;
    int count = 0;
    int decimals = 0;
    // The text's NUL ends a run of digits like any other byte.
    const auto takeDigits = [&] {
        const char* const first = p;
        for (; *p >= '0' && *p <= '9'; ++p) digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
        count += static_cast<int>(p - first);
        return static_cast<int>(p - first);
    };
    if (takeDigits() == 0) return nullptr;
    if (*p == '.') {
        ++p;
        decimals = takeDigits();
        if (decimals == 0) return nullptr;
    }
    if (count > maxDigits || *p == 'e' || *p == 'E') return nullptr;
    const double magnitude = static_cast<double>(digits) / powers[decimals];
    value = negative ? -magnitude : magnitude;
    return p;
}

}  // namespace

int scanNumbers(const char* text, double* numbers, int count) {
    const char* at = text;
    for (int i = 0; i < count; ++i) {
        while (*at == ' ' || (*at >= '\t' && *at <= '\r')) ++at;
        if (*at == '+' && at[1] != '-') ++at;
        double value = 0.0;
        if (const char* const after = readPlainDecimal(at, value)) {
            numbers[i] = value;
            at = after;
            continue;
        }
        const auto result = std::from_chars(at, at + std::strlen(at), value, std::chars_format::general);
        if (result.ec != std::errc() || !std::isfinite(value)) return i;
        numbers[i] = value;
        at = result.ptr;
    }
    return count;
}

}  // namespace quarn
