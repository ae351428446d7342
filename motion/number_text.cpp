#include "motion/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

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

// Reads the run of digits at `p`, up to `end`, as an integer into `digits`.
// Returns the run's end.
const char* takeDigits(const char* p, const char* end, std::uint64_t& digits) {
    std::uint64_t value = 0;  // kept in a register while the bytes are read
    for (unsigned digit; p != end && (digit = static_cast<unsigned char>(*p) - unsigned{'0'}) < 10; ++p)
        value = value * 10 + digit;
    digits = value;
    return p;
}

// 10 to the powers 0 to 15, each exact.
template <typename Number>
constexpr std::array<Number, 16> powersOfTen() {
    std::array<Number, 16> powers{};
    Number power = 1;
    for (Number& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}

// A plain decimal ("-12.345") of at most 15 digits, the form every pose file
// number has, read from [at, end): the digits make an exact integer and the power
// of ten is exact, so one division gives the correctly rounded value from_chars
// would. Null for any other form (exponents included).
const char* readPlainDecimal(const char* at, const char* end, double& value) {
    constexpr std::ptrdiff_t maxDigits = 15;
    static constexpr auto scales = powersOfTen<std::uint64_t>();
    static constexpr auto powers = powersOfTen<double>();
    const bool negative = at != end && *at == '-';
    const char* const integer = negative ? at + 1 : at;
    std::uint64_t digits = 0;
    const char* p = takeDigits(integer, end, digits);
    std::ptrdiff_t count = p - integer;
    if (count == 0) return nullptr;
    std::ptrdiff_t decimals = 0;
    if (p != end && *p == '.') {
        // The fraction is read on its own, so its digits need not wait for the
        // integer part's.
        const char* const fraction = p + 1;
        std::uint64_t fractionDigits = 0;
        p = takeDigits(fraction, end, fractionDigits);
        decimals = p - fraction;
        if (decimals == 0) return nullptr;
        count += decimals;
        if (count > maxDigits) return nullptr;
        digits = digits * scales[decimals] + fractionDigits;
    }
    if (count > maxDigits || (p != end && (*p | 0x20) == 'e')) return nullptr;
    // Below 2^53, so the signed conversion (one instruction) is exact.
    const double magnitude = static_cast<double>(static_cast<std::int64_t>(digits)) / powers[decimals];
    value = negative ? -magnitude : magnitude;
    return p;
}

bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

int scanNumbers(std::string_view text, double* numbers, int count) {
    const char* at = text.data();
    const char* const end = at + text.size();
    for (int i = 0; i < count; ++i) {
        while (at != end && isSpace(*at)) ++at;
        if (at != end && *at == '+' && (end - at < 2 || at[1] != '-')) ++at;
        double value = 0.0;
        if (const char* const after = readPlainDecimal(at, end, value)) {
            numbers[i] = value;
            at = after;
            continue;
        }
        const auto result = std::from_chars(at, end, value, std::chars_format::general);
        if (result.ec != std::errc() || !std::isfinite(value)) return i;
        numbers[i] = value;
        at = result.ptr;
    }
    return count;
}

}  // namespace quarn
