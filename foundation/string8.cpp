/*
 * Encodes, decodes and converts UTF-8, UTF-16 and code-point text, and reads it from narrow
 * streams. Every walk over UTF-8 goes through for_each_code_point, which decodes with utf8_decode
 * and steps by utf8_sequence_length. As a result, malformed input yields U+FFFD per lead byte
 * instead of stopping. UTF-16 input goes through for_each_utf16, and UTF-16 output goes through
 * utf16_of with push_utf16, which can cap the output at a unit limit for the fixed-buffer
 * overloads. The stream readers build on read_utf8_char and re-encode what they read, so broken
 * bytes are stored as U+FFFD.
 */
#include "foundation/string8.h"

#include <algorithm>
#include <functional>
#include <istream>

namespace KZ {

namespace {

// A continuation byte has the bit pattern 10xxxxxx; for example 0xA9 & 0xC0 gives 0x80.
bool is_continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// High surrogates D800 to DBFF lead a UTF-16 pair and low surrogates DC00 to DFFF trail it.
bool is_high_surrogate(std::uint32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool is_low_surrogate(std::uint32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

bool before(const char* a, const char* b) {
    // std::less gives a total order on pointers even when they point into different arrays, where
    // the built-in < gives no such guarantee. This lets foreign positions be compared safely.
    return std::less<const char*>()(a, b);
}

// The search behind both find overloads: `from` null or before the start means the
// start; nothing is searched unless `from` lies before `to` and not past the end.
template <typename Text>
const char* find_from(const std::string& s, const Text& text, const char* from, const char* to) {
    const char* begin = s.data();
    const char* end = begin + s.size();
    if (from == nullptr || before(from, begin)) from = begin;
    if (to == nullptr) to = end;
    // `to` only decides whether to search. s.find still runs to the end, so a match may start at
    // or beyond `to`.
    if (!before(from, to) || before(end, from)) return nullptr;
    const std::string::size_type at = s.find(text, static_cast<std::string::size_type>(from - begin));
    return at == std::string::npos ? nullptr : begin + at;
}

// The insertion behind both insert overloads: nothing for a null `position` or one
// before the start; at or past the end appends.
template <typename Text>
void insert_at(std::string& s, const Text& text, const char* position) {
    const char* begin = s.data();
    if (position == nullptr || before(position, begin)) return;
    // A position at the end or past it appends rather than indexing beyond the string.
    if (!before(position, begin + s.size())) {
        s.append(text);
        return;
    }
    s.insert(static_cast<std::string::size_type>(position - begin), text);
}

// Calls `sink` with each code point of [p, end), stepping by the lead byte's length
// (never past the end), as every helper that walks a string does.
template <typename Sink>
void for_each_code_point(const char* p, const char* end, Sink sink) {
    while (p < end) {
        sink(utf8_decode(p));
        // The step is clamped to the bytes left, so a lead byte near the end cannot carry p past
        // `end`. For example, a lone 0xE2 as the last byte announces 3 bytes but steps 1.
        p += std::min<std::ptrdiff_t>(utf8_sequence_length(p), end - p);
    }
}

// Calls `sink` with each code point of UTF-16 [p, end); a lone surrogate gives U+FFFD.
template <typename Sink>
void for_each_utf16(const char16_t* p, const char16_t* end, Sink sink) {
    while (p < end) {
        std::uint32_t unit = *p++;
        if (is_high_surrogate(unit) && p < end && is_low_surrogate(*p)) {
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            sink(0x10000 + ((unit - 0xD800) << 10) + (static_cast<std::uint32_t>(*p++) - 0xDC00));
        } else if (is_high_surrogate(unit) || is_low_surrogate(unit)) {
            // Here a high surrogate is at the end or is followed by a non-low unit. That next unit
            // is not consumed, so it is examined on the next pass.
            sink(replacement_character);
        } else {
            sink(unit);
        }
    }
}

std::size_t utf16_length(const char16_t* text) {
    // Counts units up to the terminating 0, so the text must be 0-terminated.
    std::size_t n = 0;
    while (text[n] != 0) ++n;
    return n;
}

// Appends one code point as UTF-16 unless the result would exceed `limit` units.
bool push_utf16(std::u16string& out, std::uint32_t code_point, std::size_t limit) {
    if (code_point > 0xFFFF && code_point <= 0x10FFFF) {
        // A supplementary code point needs two units, and both must fit; half a pair is never
        // written.
        if (out.size() + 2 > limit) return false;
        // Example: 0x1F600 gives v = 0xF600, so the high unit is D800 + 0x3D = D83D and the low
        // unit is DC00 + 0x200 = DE00.
        const std::uint32_t v = code_point - 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        return true;
    }
    if (out.size() + 1 > limit) return false;
    // Only values above 0x10FFFF reach here above 0xFFFF, and they become a single U+FFFD.
    // Surrogate code points pass through as single units.
    out.push_back(static_cast<char16_t>(code_point > 0xFFFF ? replacement_character : code_point));
    return true;
}

std::size_t copy_to_buffer(const std::u16string& units, char16_t* buffer, std::size_t size) {
    // A zero size writes nothing, not even the terminator. Otherwise at most size - 1 units are
    // copied, followed by a 0.
    if (size == 0) return 0;
    const std::size_t n = std::min(units.size(), size - 1);
    std::copy(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(n), buffer);
    buffer[n] = 0;
    return n;
}

// UTF-16 of a sequence of code points; a pair that would pass `limit` units is left out.
template <typename Walk>
std::u16string utf16_of(Walk walk, std::size_t limit) {
    std::u16string out;
    bool full = false;
    walk([&](std::uint32_t cp) {
        // Once a push fails, `full` stays set, so every later code point is dropped even if it
        // would fit, and the output stays a prefix. With limit 2, "a", U+1F600, "b" gives only
        // "a".
        if (!full && !push_utf16(out, cp, limit)) full = true;
    });
    return out;
}

bool is_blank(int c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

}  // namespace

int utf8_sequence_length(const char* position) {
    const auto lead = static_cast<unsigned char>(*position);
    // Bytes below 0xC0 count as 1: ASCII as well as the continuation bytes 0x80 to 0xBF. For
    // example, 0xE2 gives 3 and 0xFC gives 6.
    if (lead < 0xC0) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF8) return 4;
    if (lead < 0xFC) return 5;
    return 6;
}

std::uint32_t utf8_decode(const char* position) {
    const auto lead = static_cast<unsigned char>(position[0]);
    if (lead < 0x80) return lead;
    if (lead < 0xC0) return replacement_character;
    const int length = utf8_sequence_length(position);
    // The mask keeps the lead byte's payload bits: 0x1F for length 2, 0x0F for 3, 0x07 for 4. For
    // example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    std::uint32_t value = lead & (0x7F >> length);
    // Stops at the first byte that is not a continuation byte, so a terminating NUL
    // is never passed.
    for (int i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(position[i]);
        if (!is_continuation(byte)) return replacement_character;
        value = (value << 6) | (byte & 0x3F);
    }
    static constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Each length has a smallest value it may encode. C0 80 decodes to 0, below 0x80, so it is
    // rejected. Lengths 5 and 6 are always rejected.
    if (length > 4 || value < smallest[length]) return replacement_character;  // overlong
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return replacement_character;
    return value;
}

bool is_valid_sequence(const char* position) {
    const auto lead = static_cast<unsigned char>(position[0]);
    if (lead == 0 || is_continuation(lead)) return false;
    const int length = utf8_sequence_length(position);
    // Checks only the continuation bit patterns. An overlong form such as C0 80 passes here
    // although utf8_decode turns it into U+FFFD.
    for (int i = 1; i < length; ++i)
        if (!is_continuation(static_cast<unsigned char>(position[i]))) return false;
    return true;
}

// ---- string8 -------------------------------------------------------------------

std::size_t string8::code_point_count() const {
    std::size_t count = 0;
    const char* end = data() + size();
    // Counts sequences without checking that they are well formed, and stops at the first NUL byte
    // even when the string continues after it.
    for (const char* p = data(); p < end && *p != 0; p += std::min<std::ptrdiff_t>(utf8_sequence_length(p), end - p))
        ++count;
    return count;
}

bool string8::is_valid() const {
    const char* end = data() + size();
    for (const char* p = data(); p < end && *p != 0; p += std::min<std::ptrdiff_t>(utf8_sequence_length(p), end - p))
        if (!is_valid_sequence(p)) return false;
    return true;
}

const char* string8::find(const char* text, const char* from, const char* to) const {
    return find_from(*this, text, from, to);
}

const char* string8::find(const string8& text, const char* from, const char* to) const {
    return find_from(*this, text, from, to);
}

const char* string8::find_any(const char* const* texts, const char* from, const char* to) const {
    // The order of the list wins over the position in the text. For {"b", "a"} in "ab" the result
    // points at "b" (offset 1) although "a" occurs at offset 0.
    for (; texts != nullptr && *texts != nullptr; ++texts)
        if (const char* found = find(*texts, from, to)) return found;
    return nullptr;
}

string8 string8::substr(const char* from, const char* to) const {
    const char* begin = data();
    const char* end = begin + size();
    // A `from` at the end or past it also gives an empty string.
    if (from == nullptr || before(from, begin) || !before(from, end)) return string8();
    if (to == nullptr || before(end, to)) to = end;
    if (!before(from, to)) return string8();
    return string8(from, static_cast<size_type>(to - from));
}

string8& string8::append(const string32& code_points) {
    for (char32_t cp : code_points) append_code_point(static_cast<std::int32_t>(cp));
    return *this;
}

string8& string8::append(const std::u16string& utf16) {
    for_each_utf16(utf16.data(), utf16.data() + utf16.size(),
                   [this](std::uint32_t cp) { append_code_point(static_cast<std::int32_t>(cp)); });
    return *this;
}

string8& string8::append_code_point(std::int32_t code_point) {
    // A negative code point has no encoding and is replaced with U+FFFD.
    if (code_point < 0) code_point = static_cast<std::int32_t>(replacement_character);
    const auto v = static_cast<std::uint32_t>(code_point);
    if (v < 0x80) {
        push_back(static_cast<char>(v));
        return *this;
    }
    int length;
    unsigned lead;
    // The length follows only the value's size, with no check for surrogates or values above
    // 0x10FFFF, which therefore encode and later decode to U+FFFD.
    if (v < 0x800) {
        length = 2, lead = 0xC0;
    } else if (v < 0x10000) {
        length = 3, lead = 0xE0;
    } else if (v <= 0x1FFFFF) {
        length = 4, lead = 0xF0;
    } else if (v <= 0x3FFFFFF) {
        length = 5, lead = 0xF8;
    } else {
        length = 6, lead = 0xFC;
    }
    // Example: U+20AC gives the lead E0 | (0x20AC >> 12) = E2, then 0x80 | 0x02 = 82 and 0x80 |
    // 0x2C = AC.
    push_back(static_cast<char>(lead | (v >> (6 * (length - 1)))));
    for (int i = length - 2; i >= 0; --i) push_back(static_cast<char>(0x80 | ((v >> (6 * i)) & 0x3F)));
    return *this;
}

string8& string8::append_latin1(const char* text) {
    // The unsigned char cast maps bytes 0x80 to 0xFF to U+0080 to U+00FF; for example, 0xE9
    // becomes C3 A9.
    for (; *text != 0; ++text) append_code_point(static_cast<unsigned char>(*text));
    return *this;
}

string8& string8::append_code_points(const char32_t* code_points) {
    for (; *code_points != 0; ++code_points) append_code_point(static_cast<std::int32_t>(*code_points));
    return *this;
}

string8& string8::append_utf16(const char16_t* utf16) {
    for_each_utf16(utf16, utf16 + utf16_length(utf16),
                   [this](std::uint32_t cp) { append_code_point(static_cast<std::int32_t>(cp)); });
    return *this;
}

string8& string8::assign_mapped(const char* text, byte_mapping mapping) {
    clear();
    for (; *text != 0; ++text) append_code_point(static_cast<std::int32_t>(mapping(static_cast<unsigned char>(*text))));
    return *this;
}

string8& string8::insert(const char* text, const char* position) {
    insert_at(*this, text, position);
    return *this;
}

string8& string8::insert(const string8& text, const char* position) {
    insert_at(*this, text, position);
    return *this;
}

string8& string8::erase(const char* from, const char* to) {
    const char* begin = data();
    const char* end = begin + size();
    if (from == nullptr || before(from, begin) || !before(from, end)) return *this;
    if (to == nullptr || before(end, to)) to = end;
    // An empty or reversed range leaves the string as it is.
    if (before(from, to)) std::string::erase(static_cast<size_type>(from - begin), static_cast<size_type>(to - from));
    return *this;
}

std::u16string string8::to_utf16() const {
    // A limit of npos means no cap, so every code point is converted.
    return utf16_of([this](auto sink) { for_each_code_point(data(), data() + size(), sink); }, std::u16string::npos);
}

std::size_t string8::to_utf16(char16_t* buffer, std::size_t size) const {
    if (size == 0) return 0;
    // The limit of size - 1 leaves room for the terminator, so a pair that would overrun is
    // dropped rather than split.
    return copy_to_buffer(
        utf16_of([this](auto sink) { for_each_code_point(data(), data() + this->size(), sink); }, size - 1), buffer,
        size);
}

std::string string8::to_8bit_mapped(code_point_mapping mapping, void* user) const {
    std::string out;
    // The mapping is called once per decoded code point, each time with the same `user` pointer.
    for_each_code_point(data(), data() + size(), [&](std::uint32_t cp) { out.push_back(mapping(cp, user)); });
    return out;
}

std::size_t string8::to_8bit_mapped(char* buffer, std::size_t size, code_point_mapping mapping, void* user) const {
    if (size == 0) return 0;
    // The whole text is converted before copying, so `mapping` is called for every code point even
    // when the buffer holds fewer.
    const std::string bytes = to_8bit_mapped(mapping, user);
    const std::size_t n = std::min(bytes.size(), size - 1);
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n), buffer);
    buffer[n] = 0;
    return n;
}

// ---- string32 ------------------------------------------------------------------

string32::string32(const char* utf8) {
    // The char text is wrapped as bytes and then decoded, so malformed UTF-8 yields U+FFFD
    // entries.
    append(string8(utf8));
}

string32::string32(const string8& utf8) {
    append(utf8);
}

string32::string32(const std::u16string& utf16) {
    *this = utf16;
}

string32::string32(const char16_t* utf16) {
    *this = std::u16string(utf16);
}

string32& string32::operator=(const string8& utf8) {
    clear();
    return append(utf8);
}

string32& string32::operator=(const std::u16string& utf16) {
    clear();
    // Clears first, so the result holds only the decoded units, with lone surrogates as U+FFFD.
    for_each_utf16(utf16.data(), utf16.data() + utf16.size(),
                   [this](std::uint32_t cp) { push_back(static_cast<char32_t>(cp)); });
    return *this;
}

string32& string32::append(const string8& utf8) {
    for_each_code_point(utf8.data(), utf8.data() + utf8.size(),
                        [this](std::uint32_t cp) { push_back(static_cast<char32_t>(cp)); });
    return *this;
}

bool string32::is_valid() const {
    // Only the upper bound is checked; surrogate values pass.
    return std::none_of(begin(), end(), [](char32_t cp) { return cp > 0x10FFFE; });
}

std::string string32::to_8bit(char replacement) const {
    std::string out;
    out.reserve(size());
    // Example: U+20AC becomes `replacement`, while U+00E9 becomes the single byte 0xE9.
    for (char32_t cp : *this) out.push_back(cp > 255 ? replacement : static_cast<char>(cp));
    return out;
}

std::size_t string32::to_8bit(char* buffer, std::size_t size, char replacement) const {
    if (size == 0) return 0;
    const std::string bytes = to_8bit(replacement);
    const std::size_t n = std::min(bytes.size(), size - 1);
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n), buffer);
    buffer[n] = 0;
    return n;
}

std::u16string string32::to_utf16() const {
    return utf16_of(
        [this](auto sink) {
            for (char32_t cp : *this) sink(cp);
        },
        std::u16string::npos);
}

std::size_t string32::to_utf16(char16_t* buffer, std::size_t size) const {
    if (size == 0) return 0;
    return copy_to_buffer(utf16_of(
                              [this](auto sink) {
                                  for (char32_t cp : *this) sink(cp);
                              },
                              size - 1),
                          buffer, size);
}

// ---- stream readers -------------------------------------------------------------

std::istream& read_utf8_char(std::istream& in, string8& character) {
    character.clear();
    // get() returns an int, so a failed read leaves `character` empty, and callers use that
    // emptiness as their end test.
    const int lead = in.get();
    if (!in) return in;
    if (lead < 0x80) {
        character.push_back(static_cast<char>(lead));
        return in;
    }
    // A stray continuation byte is stored as the three-byte encoding of U+FFFD.
    if (lead < 0xC0) {
        character.append_code_point(static_cast<std::int32_t>(replacement_character));
        return in;
    }
    character.push_back(static_cast<char>(lead));
    // Five bytes hold every continuation byte a six-byte lead can announce.
    char rest[5] = {};
    const char lead_byte = static_cast<char>(lead);
    // The continuation bytes are read in one go without checking their pattern. A short read at
    // end of file sets fail and leaves gcount smaller.
    in.read(rest, utf8_sequence_length(&lead_byte) - 1);
    const auto got = static_cast<std::size_t>(in.gcount());
    character.append(rest, static_cast<std::size_t>(std::find(rest, rest + got, '\0') - rest));
    return in;
}

std::istream& read_code_point(std::istream& in, std::uint32_t& code_point) {
    code_point = 0;
    const int lead = in.get();
    if (!in) return in;
    // The unused bytes stay zero, so utf8_decode stops at them for sequences cut short.
    char bytes[7] = {static_cast<char>(lead)};
    const int length = utf8_sequence_length(bytes);
    // For a lead below 0xC0 (ASCII or a stray continuation byte) nothing more is read, and
    // decoding gives the byte or U+FFFD.
    if (lead >= 0xC0) {
        for (int i = 1; i < length; ++i) {
            const int next = in.get();
            if (!in) return in;  // a partial sequence is dropped
            // A byte of 0xC0 or more cannot be a continuation byte. A byte below 0x80 is stored
            // instead and makes utf8_decode return U+FFFD.
            if (next >= 0xC0) {
                code_point = replacement_character;
                return in;
            }
            bytes[i] = static_cast<char>(next);
        }
    }
    code_point = utf8_decode(bytes);
    return in;
}

std::istream& read_until(std::istream& in, string8& text, std::uint32_t terminator) {
    text.clear();
    string8 character;
    // The comma operator makes "a character was read" the loop test, so a failed read ends the
    // loop before anything is stored.
    while (read_utf8_char(in, character), !character.empty()) {
        const std::uint32_t cp = utf8_decode(character.c_str());
        if (cp == terminator) break;
        text.append_code_point(static_cast<std::int32_t>(cp));
        // A sequence cut off at end of file is still stored, and then reading stops.
        if (!in) break;
    }
    return in;
}

std::istream& read_word(std::istream& in, string8& word) {
    word.clear();
    while (is_blank(in.peek())) in.get();
    string8 character;
    while (in.peek() != std::char_traits<char>::eof() && !is_blank(in.peek())) {
        read_utf8_char(in, character);
        if (character.empty()) break;
        // Each character is stored re-encoded, so malformed bytes become U+FFFD in `word`.
        word.append_code_point(static_cast<std::int32_t>(utf8_decode(character.c_str())));
        if (!in) break;
    }
    return in;
}

std::istream& skip_word(std::istream& in) {
    string8 scratch;
    return read_word(in, scratch);
}

std::istream& read_line399(std::istream& in, string8& line) {
    // 399 bytes hold 398 characters and the terminator.
    char buffer[399];
    in.getline(buffer, sizeof buffer);
    line.assign(buffer);  // getline always terminates the buffer
    return in;
}

}  // namespace KZ
