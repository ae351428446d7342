#include "motion/number_text.h"

#include <charconv>
#include <cmath>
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

int scanNumbers(const char* text, double* numbers, int count) {
    const char* at = text;
    const char* end = text + std::strlen(text);
    for (int i = 0; i < count; ++i) {
        while (at < end && (*at == ' ' || (*at >= '\t' && *at <= '\r'))) ++at;
        if (at < end && *at == '+' && at + 1 < end && at[1] != '-') ++at;
        double value = 0.0;
        const auto result = std::from_chars(at, end, value, std::chars_format::general);
        if (result.ec != std::errc() || !std::isfinite(value)) return i;
        numbers[i] = value;
        at = result.ptr;
    }
    return count;
}

}  // namespace quarn
