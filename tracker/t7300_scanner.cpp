/*
 * Walks a string_view with a position that each conversion advances only on success. A failed
 * conversion leaves both position and target unchanged. Numbers are parsed with std::from_chars,
 * which ignores the locale. Callers chain conversions with && in field order, so the first failure
 * ends a line.
 */
#include "tracker/t7300_scanner.h"

#include <charconv>
#include <limits>

namespace KZ::t7300 {

namespace {
// The same six characters the C locale counts as white space.
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_hex_digit(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
}  // namespace

void line_scanner::skip_space() {
    while (pos_ < text_.size() && is_space(text_[pos_])) ++pos_;
}

bool line_scanner::literal(char c) {
    if (pos_ >= text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
}

// Like %c, this takes the next character even if it is white space.
bool line_scanner::character(char& value) {
    if (pos_ >= text_.size()) return false;
    value = text_[pos_++];
    return true;
}

std::size_t line_scanner::number_start() {
    skip_space();
    std::size_t at = pos_;
    // from_chars takes a minus sign but no plus sign; "+-" is no number.
    if (at < text_.size() && text_[at] == '+') {
        ++at;
        if (at < text_.size() && text_[at] == '-') return std::string_view::npos;
    }
    return at;
}

bool line_scanner::integer(int& value) {
    const std::size_t at = number_start();
    if (at == std::string_view::npos) return false;
    long long parsed = 0;
    const char* first = text_.data() + at;
    const char* last = text_.data() + text_.size();
    // Parsing into long long and then checking the range makes "3000000000" fail instead of
    // wrapping.
    const auto result = std::from_chars(first, last, parsed);
    if (result.ec != std::errc() || parsed < std::numeric_limits<int>::min() ||
        parsed > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(parsed);
    pos_ = static_cast<std::size_t>(result.ptr - text_.data());
    return true;
}

bool line_scanner::real(double& value) {
    const std::size_t at = number_start();
    if (at == std::string_view::npos) return false;
    double parsed = 0.0;
    const char* first = text_.data() + at;
    const char* last = text_.data() + text_.size();
    // general accepts both fixed and scientific notation, but not hex floats.
    const auto result = std::from_chars(first, last, parsed, std::chars_format::general);
    if (result.ec != std::errc()) return false;
    value = parsed;
    pos_ = static_cast<std::size_t>(result.ptr - text_.data());
    return true;
}

bool line_scanner::hex(std::uint32_t& value) {
    skip_space();
    std::size_t at = pos_;
    // The prefix is skipped only when a hex digit follows. For "0xZ" the parser reads 0 and stops
    // before the 'x', as %X does.
    if (at + 2 < text_.size() && text_[at] == '0' && (text_[at + 1] == 'x' || text_[at + 1] == 'X') &&
        is_hex_digit(text_[at + 2]))
        at += 2;
    if (at >= text_.size() || !is_hex_digit(text_[at])) return false;
    std::uint64_t parsed = 0;
    const char* first = text_.data() + at;
    const char* last = text_.data() + text_.size();
    // from_chars with base 16 takes neither prefix nor sign. The 64-bit result lets values beyond
    // 32 bits fail the range check.
    const auto result = std::from_chars(first, last, parsed, 16);
    if (result.ec != std::errc() || parsed > std::numeric_limits<std::uint32_t>::max()) return false;
    value = static_cast<std::uint32_t>(parsed);
    pos_ = static_cast<std::size_t>(result.ptr - text_.data());
    return true;
}

}  // namespace KZ::t7300
