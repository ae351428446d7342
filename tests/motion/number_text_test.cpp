// Reading the numbers of a pose file: plain decimals read to exactly the double the
// general conversion gives, and every other form still reads as before.

#include "motion/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

namespace quarn {
namespace {

double generalConversion(const std::string& text) {
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    return value;
}

TEST(NumberText, PlainDecimalsReadToTheCorrectlyRoundedDouble) {
    std::mt19937_64 random(7);
    for (int n = 0; n < 20000; ++n) {
        // Up to 15 digits with up to 15 decimals, signs and leading zeros included.
        const int digits = 1 + static_cast<int>(random() % 15);
        const int decimals = static_cast<int>(random() % (digits + 1));
        std::string text = random() % 2 ? "-" : "";
        for (int i = 0; i < digits; ++i) {
            if (i == digits - decimals && decimals > 0) text += i == 0 ? "0." : ".";
            text += static_cast<char>('0' + random() % 10);
        }
        double read = 1.0;
        ASSERT_EQ(scanNumbers(text.c_str(), &read, 1), 1) << text;
        const double expected = generalConversion(text);
        ASSERT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << text;  // bit for bit, -0 included
    }
}

TEST(NumberText, OtherFormsReadAsTheGeneralConversionDoes) {
    const struct {
        const char* text;
        int count;
        double first;
    } cases[] = {
        {"1.5e3 2", 2, 1500.0},
        {"1234567890.1234567 1", 2, 1234567890.1234567},
        {"0.1234567890123456789", 1, 0.1234567890123456789},
        {"+2.5 -1", 2, 2.5},
        {"  7\t8", 2, 7.0},
        {"3.25abc 4", 1, 3.25},
        {"1. 2", 2, 1.0},
        {".5 1", 2, 0.5},
        {"nan 1", 0, 0.0},
        {"-inf", 0, 0.0},
        {"- 1", 0, 0.0},
        {"", 0, 0.0},
    };
    for (const auto& c : cases) {
        double numbers[2] = {0.0, 0.0};
        EXPECT_EQ(scanNumbers(c.text, numbers, 2), c.count) << c.text;
        if (c.count > 0) {
            EXPECT_EQ(numbers[0], c.first) << c.text;
        }
    }
}

TEST(NumberText, ReadsNoFurtherThanTheTextItIsGiven) {
    // A value is read where it lies in the reader's line, with more bytes after it.
    const struct {
        const char* bytes;
        std::size_t length;
        int count;
        double last;
    } cases[] = {
        {"12.5 3.75", 8, 2, 3.7},  // cut inside the fraction
        {"12345", 2, 1, 12.0},     // and inside the integer part
        {"1e5", 2, 1, 1.0},        // an exponent's digits lie beyond the text
        {"-5", 1, 0, 0.0},         // a sign whose digits lie beyond it
        {"+-5", 1, 0, 0.0},
    };
    for (const auto& c : cases) {
        double numbers[2] = {0.0, 0.0};
        const std::string_view text(c.bytes, c.length);
        ASSERT_EQ(scanNumbers(text, numbers, 2), c.count) << c.bytes;
        if (c.count > 0) {
            EXPECT_EQ(numbers[c.count - 1], c.last) << c.bytes;
        }
    }
}

}  // namespace
}  // namespace quarn
