#pragma once
// UTF-8 text kept in ordinary byte strings, worked on one code point at a time.
//
// Positions are byte pointers into the string. Decoding never trusts its input: a
// broken sequence, an overlong form, a surrogate or a value above U+10FFFF decodes
// to U+FFFD, so crafted bytes can never turn into "/" or "." after a round trip.
// The five- and six-byte lead bytes of the first UTF-8 definition are still
// recognised for their length (and produced by append_code_point).

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>

namespace KZ {

class string32;

constexpr std::uint32_t replacement_character = 0xFFFD;

// Length of the sequence a lead byte announces: 1 for ASCII and for a stray
// continuation byte, 2 to 6 for the lead bytes 0xC0, 0xE0, 0xF0, 0xF8 and 0xFC up.
int utf8_sequence_length(const char* position);
// The code point of the sequence at `position` (U+FFFD for anything not well formed).
std::uint32_t utf8_decode(const char* position);
// False for NUL and a stray continuation byte; otherwise whether every announced
// continuation byte is one.
bool is_valid_sequence(const char* position);

class string8 : public std::string {
public:
    using std::string::basic_string;
    string8() = default;
    string8(const std::string& bytes) : std::string(bytes) {}                 // NOLINT: same bytes
    string8(std::string&& bytes) noexcept : std::string(std::move(bytes)) {}  // NOLINT

    using std::string::append;
    using std::string::erase;
    using std::string::find;
    using std::string::insert;
    using std::string::substr;

    // Examining (up to the end or the first NUL byte).
    std::size_t code_point_count() const;
    bool is_valid() const;

    // The first occurrence of `text` that starts at or after `from` (the start when
    // `from` is null or before it); searched only when `from` lies before `to` (the end
    // when null), and then to the end of the string. Null when not found.
    const char* find(const char* text, const char* from, const char* to = nullptr) const;
    const char* find(const string8& text, const char* from, const char* to = nullptr) const;
    // The first entry of the null-terminated list, in list order, that find finds
    // from `from` (with `to` as above), at its first occurrence; null when none does.
    const char* find_any(const char* const* texts, const char* from, const char* to = nullptr) const;
    // The bytes from `from` up to `to` (the end when null or past it); empty when
    // `from` is null or before the start.
    string8 substr(const char* from, const char* to = nullptr) const;

    // Appending.
    string8& append(const string32& code_points);
    string8& append(const std::u16string& utf16);
    // Encodes one code point (up to 0x7FFFFFFF, six bytes); a negative value gives U+FFFD.
    string8& append_code_point(std::int32_t code_point);
    // Each byte taken as a code point 0 to 255.
    string8& append_latin1(const char* text);
    // A null-terminated array of code points.
    string8& append_code_points(const char32_t* code_points);
    // A null-terminated UTF-16 text; an unpaired surrogate gives U+FFFD.
    string8& append_utf16(const char16_t* utf16);
    // Clears, then appends the code point `mapping` gives for each byte of `text`.
    using byte_mapping = std::uint32_t (*)(unsigned char byte);
    string8& assign_mapped(const char* text, byte_mapping mapping);

    // Inserts before `position`; at or past the end appends; before the start (or
    // null) does nothing.
    string8& insert(const char* text, const char* position);
    string8& insert(const string8& text, const char* position);
    // Removes [from, to) (to null or past the end: the end) when `from` is inside.
    string8& erase(const char* from, const char* to);

    // Converting out. Code points above 0xFFFF become surrogate pairs.
    std::u16string to_utf16() const;
    // At most size - 1 units and a terminating 0; a pair that does not fit is left
    // out. Returns the number of units written before the 0.
    std::size_t to_utf16(char16_t* buffer, std::size_t size) const;
    // Each code point with `user` through `mapping`, one byte each.
    using code_point_mapping = char (*)(std::uint32_t code_point, void* user);
    std::size_t to_8bit_mapped(char* buffer, std::size_t size, code_point_mapping mapping, void* user) const;
    std::string to_8bit_mapped(code_point_mapping mapping, void* user) const;
};

// Code points as 32-bit units, one each.
class string32 : public std::u32string {
public:
    using std::u32string::basic_string;
    string32() = default;
    string32(const std::u32string& code_points) : std::u32string(code_points) {}                 // NOLINT
    string32(std::u32string&& code_points) noexcept : std::u32string(std::move(code_points)) {}  // NOLINT
    explicit string32(const char* utf8);
    explicit string32(const string8& utf8);
    explicit string32(const std::u16string& utf16);
    explicit string32(const char16_t* utf16);

    string32& operator=(const string8& utf8);
    string32& operator=(const std::u16string& utf16);

    using std::u32string::append;
    string32& append(const string8& utf8);

    // No code point above 0x10FFFE.
    bool is_valid() const;
    // Code points above 255 become `replacement`.
    std::string to_8bit(char replacement) const;
    std::size_t to_8bit(char* buffer, std::size_t size, char replacement) const;
    std::u16string to_utf16() const;
    std::size_t to_utf16(char16_t* buffer, std::size_t size) const;
};

// Stream readers on a narrow input stream; each returns the stream.

// Clears `character` and reads one UTF-8 sequence into it: the lead byte, then the
// announced continuation bytes in one read, kept up to the first NUL among them.
std::istream& read_utf8_char(std::istream& in, string8& character);
// Reads one sequence byte by byte and decodes it; a failed read gives 0 and drops a
// partial sequence. A byte that itself starts a sequence ends a broken one (consumed).
std::istream& read_code_point(std::istream& in, std::uint32_t& code_point);
// Clears `text`, then reads code points until `terminator` (consumed, not stored) or
// until the stream fails (end of file sets eof and fail).
std::istream& read_until(std::istream& in, string8& text, std::uint32_t terminator);
// Clears `word`, skips TAB, LF, CR and blanks, then reads up to the next of these
// (left in the stream) or the end.
std::istream& read_word(std::istream& in, string8& word);
std::istream& skip_word(std::istream& in);
// One line of at most 398 characters; a longer line sets the fail state.
std::istream& read_line399(std::istream& in, string8& line);

}  // namespace KZ
