/*
 * Tests string8, a UTF-8 byte string, and string32, a string of code points, together with free
 * helpers that read code points, words and lines from an istream. Encoding accepts five- and
 * six-byte forms. Decoding maps each malformed, overlong, surrogate or out-of-range sequence to
 * U+FFFD, and it stops at NUL. Pointer-based find, substr, insert and erase clamp positions to the
 * string's own bounds. Two seeded random round trips check that the UTF-8, UTF-16 and code point
 * conversions agree with each other.
 */
#include "foundation/string8.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {

using KZ::string32;
using KZ::string8;

// Builds a string from byte values given as ints, so bytes above 0x7F need no escaped literals.
string8 bytes(std::initializer_list<int> values) {
    string8 s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

// The last two cases lie above U+10FFFF yet still get five- and six-byte forms. A negative code
// point encodes as U+FFFD.
TEST(String8, AppendCodePointEncodesEveryLength) {
    const struct {
        std::int32_t code_point;
        string8 encoded;
    } cases[] = {
        {0x41, bytes({0x41})},
        {0xE9, bytes({0xC3, 0xA9})},
        {0x20AC, bytes({0xE2, 0x82, 0xAC})},
        {0x1F600, bytes({0xF0, 0x9F, 0x98, 0x80})},
        {0x200000, bytes({0xF8, 0x88, 0x80, 0x80, 0x80})},
        {0x7FFFFFFF, bytes({0xFD, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF})},
        {-1, bytes({0xEF, 0xBF, 0xBD})},
    };
    for (const auto& c : cases) {
        string8 s;
        s.append_code_point(c.code_point);
        EXPECT_EQ(s, c.encoded) << std::hex << c.code_point;
    }
}

TEST(String8, DecodingTurnsEveryMalformedFormIntoTheReplacement) {
    const struct {
        string8 input;
        std::uint32_t decoded;
        int length;
    } cases[] = {
        {bytes({0x2F}), 0x2F, 1},
        {bytes({0xC3, 0xA9}), 0xE9, 2},
        {bytes({0xF0, 0x9F, 0x98, 0x80}), 0x1F600, 4},
        {bytes({0xC3, 0x28}), 0xFFFD, 2},              // broken: "(" is not a continuation
        {bytes({0xA9}), 0xFFFD, 1},                    // stray continuation byte
        {bytes({0xC0, 0xAF}), 0xFFFD, 2},              // overlong "/"
        {bytes({0xE0, 0x80, 0xAE}), 0xFFFD, 3},        // overlong "."
        {bytes({0xED, 0xA0, 0x80}), 0xFFFD, 3},        // a surrogate
        {bytes({0xF4, 0x90, 0x80, 0x80}), 0xFFFD, 4},  // above U+10FFFF
        {bytes({0xFD, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF}), 0xFFFD, 6},
        {bytes({0xE2, 0x82}), 0xFFFD, 3},  // cut short by the end
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KZ::utf8_decode(c.input.c_str()), c.decoded) << testing::PrintToString(c.input);
        // The length follows the lead byte alone: the cut E2 82 still reports 3, and the rejected
        // FD form reports all 6.
        EXPECT_EQ(KZ::utf8_sequence_length(c.input.c_str()), c.length);
    }
}

TEST(String8, ValidityAndCountStopAtNul) {
    // An empty string does not count as a valid sequence.
    EXPECT_FALSE(KZ::is_valid_sequence(""));
    EXPECT_FALSE(KZ::is_valid_sequence("\x80"));
    EXPECT_TRUE(string8("a\xC3\xA9\xE2\x82\xAC").is_valid());
    EXPECT_FALSE(string8("a\xC3(").is_valid());
    EXPECT_EQ(string8("a\xC3\xA9\xE2\x82\xAC").code_point_count(), 3u);
    // Counting ends at the embedded NUL, so only a and b are counted.
    EXPECT_EQ(string8(std::string("ab\0cd", 5)).code_point_count(), 2u);
    EXPECT_EQ(string8("\xE2\x82").code_point_count(), 1u);  // a cut sequence never runs past the end
}

TEST(String8, Utf16ConversionsAndSurrogates) {
    string8 grin;
    grin.append_code_point(0x1F600);
    EXPECT_EQ(grin.to_utf16(), (std::u16string{0xD83D, 0xDE00}));
    EXPECT_EQ(string8().append_utf16(u"\xD83D\xDE00"), grin);
    // A lone low surrogate and a trailing high surrogate each become U+FFFD.
    EXPECT_EQ(string8().append(std::u16string{0xDE00, u'a', 0xD83D}), string8("\xEF\xBF\xBD"
                                                                              "a\xEF\xBF\xBD"));

    char16_t buffer[3];
    const string8 text = string8("a") + grin;
    EXPECT_EQ(text.to_utf16(buffer, 3), 1u);  // the pair would need two more units than fit
    EXPECT_EQ(buffer[0], u'a');
    // A terminator is written right after the last unit that fit.
    EXPECT_EQ(buffer[1], 0);
    // A zero-sized buffer receives nothing, and the call returns 0.
    EXPECT_EQ(text.to_utf16(buffer, 0), 0u);
}

TEST(String8, Latin1AndRawAppend) {
    // append_latin1 encodes byte E9 as U+00E9, while append copies the raw byte.
    EXPECT_EQ(string8().append_latin1("\xE9"), bytes({0xC3, 0xA9}));
    EXPECT_EQ(string8().append("\xE9"), bytes({0xE9}));
    EXPECT_EQ(string8().append_code_points(U"\u20AC\U0001F600"), string8("\xE2\x82\xAC\xF0\x9F\x98\x80"));
    const auto upper = [](unsigned char b) -> std::uint32_t { return b >= 'a' && b <= 'z' ? b - 32 : b; };
    // assign_mapped replaces the earlier content "x" and maps each byte through the callback.
    EXPECT_EQ(string8("x").assign_mapped("ab1", upper), "AB1");
}

TEST(String8, FindSearchesFromAStartBeforeTheLimit) {
    const string8 s = "<a>x</a>";
    const char* begin = s.data();
    // A null limit searches to the end.
    EXPECT_EQ(s.find("</", begin, nullptr), begin + 4);
    EXPECT_EQ(s.find("</", begin, begin + 5), begin + 4);    // begins before `to`, ends after it
    EXPECT_EQ(s.find("</", begin + 5, begin + 5), nullptr);  // from not before to
    EXPECT_EQ(s.find("</", begin - 3, nullptr), begin + 4);  // before the start counts as the start
    EXPECT_EQ(s.find("zz", begin, nullptr), nullptr);
    // The search starts at offset 2, so the "a>" at offset 1 is skipped and the next one, at
    // offset 6, is found.
    EXPECT_EQ(s.find(string8("a>"), begin + 2, nullptr), begin + 6);
    const char* const texts[] = {"q", "x", "<", nullptr};
    EXPECT_EQ(s.find_any(texts, begin + 1, nullptr), begin + 3);  // list order decides
}

TEST(String8, SubstrInsertAndEraseClampPositions) {
    string8 s = "abcdef";
    const char* p = s.data();
    // A null `to` means the end, and an end past the string is clamped to its size.
    EXPECT_EQ(s.substr(p + 1, p + 3), "bc");
    EXPECT_EQ(s.substr(p + 4, nullptr), "ef");
    EXPECT_EQ(s.substr(p + 4, p + 100), "ef");
    // A null or before-start `from` gives an empty result.
    EXPECT_EQ(s.substr(static_cast<const char*>(nullptr), p + 3), "");
    EXPECT_EQ(s.substr(p - 1, p + 3), "");

    s.insert("XY", s.data() + 2);
    EXPECT_EQ(s, "abXYcdef");
    s.insert("!", s.data() + s.size());
    EXPECT_EQ(s, "abXYcdef!");
    // An insert position before the start leaves the string unchanged.
    s.insert("never", s.data() - 1);
    EXPECT_EQ(s, "abXYcdef!");
    s.erase(s.data() + 2, s.data() + 4);
    EXPECT_EQ(s, "abcdef!");
    // A null end erases everything from offset 3 onward.
    s.erase(s.data() + 3, nullptr);
    EXPECT_EQ(s, "abc");
}

TEST(String32, ConvertsAndChecks) {
    // Built from UTF-8, the string holds one element per decoded code point.
    const string32 points("a\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(points, (std::u32string{U'a', 0xE9, 0x1F600}));
    EXPECT_TRUE(points.is_valid());
    EXPECT_FALSE(string32(std::u32string{0x10FFFF}).is_valid());
    // Code points above 0xFF become the given fallback character.
    EXPECT_EQ(points.to_8bit('?'), "a\xE9?");
    char buffer[3];
    // Three bytes hold two characters plus the terminator, so the emoji's '?' is dropped and the
    // count is 2.
    EXPECT_EQ(points.to_8bit(buffer, sizeof buffer, '?'), 2u);
    EXPECT_STREQ(buffer, "a\xE9");
    EXPECT_EQ(points.to_utf16(), (std::u16string{u'a', 0xE9, 0xD83D, 0xDE00}));
    EXPECT_EQ(string32(points.to_utf16()), points);
}

// Random code points from every encoding length survive UTF-8 -> UTF-16 -> UTF-8,
// and UTF-8 -> code points -> UTF-8.
TEST(String8, RandomUnicodeRoundTrips) {
    // The fixed seed makes every run draw the same code points.
    std::mt19937 random(20261214);
    // There is one range per encoded length. 0 is left out because NUL ends counting, and the
    // surrogates D800–DFFF because decoding rejects them.
    const std::uint32_t ranges[][2] = {
        {1, 0x7F}, {0x80, 0x7FF}, {0x800, 0xD7FF}, {0xE000, 0xFFFF}, {0x10000, 0x10FFFF}};
    for (int round = 0; round < 200; ++round) {
        string8 text;
        std::u32string expected;
        for (int i = 0; i < 40; ++i) {
            const auto& range = ranges[random() % 5];
            const std::uint32_t cp = range[0] + random() % (range[1] - range[0] + 1);
            text.append_code_point(static_cast<std::int32_t>(cp));
            expected.push_back(cp);
        }
        ASSERT_TRUE(text.is_valid());
        EXPECT_EQ(text.code_point_count(), expected.size());
        EXPECT_EQ(string32(text), expected);
        EXPECT_EQ(string8().append(text.to_utf16()), text);
        EXPECT_EQ(string8().append(string32(text)), text);
    }
}

TEST(StreamReaders, ReadUntilKeepsWhatFollowsTheTerminator) {
    std::istringstream in("ab\r\ncd");
    string8 line;
    KZ::read_until(in, line, '\n');
    // The CR is kept because only the terminator is removed.
    EXPECT_EQ(line, "ab\r");
    EXPECT_TRUE(in.good());
    KZ::read_until(in, line, '\n');
    EXPECT_EQ(line, "cd");
    EXPECT_TRUE(in.eof());
    // The second read hits the end without a terminator, so eofbit and failbit are both set.
    EXPECT_TRUE(in.fail());
}

TEST(StreamReaders, ReadUntilNeverMatchesAnOverlongTerminator) {
    std::istringstream in(
        "a\xC0\x8A"
        "b\n");  // an overlong LF
    string8 line;
    KZ::read_until(in, line, '\n');
    // The overlong sequence becomes one U+FFFD inside the line and does not end it.
    EXPECT_EQ(line,
              "a\xEF\xBF\xBD"
              "b");
}

TEST(StreamReaders, ReadWordAndSkipWord) {
    std::istringstream in("  abc d\t\xC3\xA9");
    string8 word;
    // Leading whitespace is skipped, and reading stops before the following space.
    KZ::read_word(in, word);
    EXPECT_EQ(word, "abc");
    EXPECT_EQ(in.peek(), ' ');
    // skip_word passes over "d", so the next read skips the tab and returns the two-byte é.
    KZ::skip_word(in);
    KZ::read_word(in, word);
    EXPECT_EQ(word, "\xC3\xA9");
}

TEST(StreamReaders, ReadCodePointDropsCutSequences) {
    const struct {
        std::string input;
        std::uint32_t first;
        std::uint32_t second;
    } cases[] = {
        {"\xE2\x82\xAC"
         "a",
         0x20AC, 'a'},
        {"\xC3\xC3\xA9", 0xFFFD, 0xFFFD},  // the second lead byte is consumed with the broken one
        {"\xC3(x", 0xFFFD, 'x'},           // "(" is taken as the continuation
        {"\xE2\x82", 0, 0},                // cut by the end: dropped
    };
    for (const auto& c : cases) {
        std::istringstream in(c.input);
        // Both values start at 99, so the cut case shows that a dropped sequence writes 0 rather
        // than leaving the value untouched.
        std::uint32_t first = 99, second = 99;
        KZ::read_code_point(in, first);
        KZ::read_code_point(in, second);
        EXPECT_EQ(first, c.first) << testing::PrintToString(c.input);
        EXPECT_EQ(second, c.second) << testing::PrintToString(c.input);
    }
}

TEST(StreamReaders, ReadLine399FailsOnLongLines) {
    std::istringstream in(std::string(398, 'a') + "\n" + std::string(399, 'b') + "\n");
    string8 line;
    // A 398-byte line is accepted. The next, 399-byte line makes the call return false.
    EXPECT_TRUE(KZ::read_line399(in, line));
    EXPECT_EQ(line.size(), 398u);
    EXPECT_FALSE(KZ::read_line399(in, line));
}

}  // namespace
