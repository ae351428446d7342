/*
 * Reads a text record stream block by block and holds the state a reader needs around it: a stack
 * of named nesting levels with kinds and owners, an error log with lines and columns, and a
 * process-wide table of error names. Bytes come from a block that fill_block refills. peek_byte
 * and take_byte walk that block. read_line copies one line into line_, dropping its end and
 * rebuilding UTF-8, while take_plain_line hands out a pure-ASCII line straight from the block. The
 * token-level helpers are built on next_token.
 */
#include "foundation/deserializer.h"

#include "foundation/serializable.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace KZ {

namespace {

// Process-wide; renamed only by load_error_names, before readers run elsewhere.
string_list& error_names() {
    // Indexed by error code in this order; the closing nullptr ends the table.
    static const char* const defaults[] = {
        "Error_None",          "Warning_EmptyFile",         "Error_Internal",
        "Error_FileReadError", "Error_UnexpectedCharacter", "Error_UnexpectedEOF",
        "Error_NestMismatch",  "Error_UnknownTag",          "Error_BadName",
        "Error_BadValue",      "Error_BadSyntax",           nullptr,
    };
    static string_list names(defaults);
    return names;
}

constexpr std::uint32_t byte_order_mark = 0xFEFF;
// Each fill reads up to 65,536 bytes.
constexpr std::size_t block_size = 1 << 16;

// A byte that read_line copies as it is: not a line end, not NUL, not part of a
// multi-byte sequence.
bool is_plain_line_byte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b != '\r' && b != '\n' && b != 0 && b < 0x80;
}

// The end of the run of plain bytes that starts at `from`: sixteen bytes (eight
// without SSE2) are looked at together while none of them is special.
const char* end_of_plain_run(const char* from, const char* to) {
#if defined(__SSE2__)
    const __m128i nul = _mm_setzero_si128();
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    while (to - from >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        // A byte's top bit marks it as part of a multi-byte sequence.
        const __m128i special = _mm_or_si128(
            _mm_or_si128(bytes, _mm_cmpeq_epi8(bytes, nul)),
            _mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)));
        // movemask gathers each byte's top bit. That bit is set for bytes of 0x80 and above
        // through the OR with the bytes themselves, and for NUL, LF and CR through the all-ones
        // comparison results. ctz then gives the first special byte: a lone special byte at offset
        // 5 gives marks 0x20 and a result of from + 5.
        const int marks = _mm_movemask_epi8(special);
        if (marks != 0) return from + __builtin_ctz(static_cast<unsigned>(marks));
        from += 16;
    }
#else
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    // The expression is non-zero exactly when some byte of the word is zero; XOR with a byte
    // repeated in every lane zeroes the lanes that held it, so the three tests find NUL, LF and
    // CR.
    const auto has_zero_byte = [](std::uint64_t word) { return (word - ones) & ~word & highs; };
    while (to - from >= 8) {
        std::uint64_t word;
        std::memcpy(&word, from, sizeof word);
        const std::uint64_t special = (word & highs) | has_zero_byte(word) | has_zero_byte(word ^ (ones * '\n')) |
                                      has_zero_byte(word ^ (ones * '\r'));
        // The word only shows that some special byte lies within it; the byte loop below finds
        // which one.
        if (special != 0) break;
        from += 8;
    }
#endif
    while (from < to && is_plain_line_byte(*from)) ++from;
    return from;
}

}  // namespace

deserializer::deserializer(std::istream* input) : input_(input) {
    levels_.reserve(8);
    level root;
    root.name = "/data/";
    // The root level is never popped, so levels_ is never empty.
    levels_.push_back(std::move(root));
}

deserializer::~deserializer() = default;

const deserializer::level* deserializer::level_at(int index) const {
    const int count = static_cast<int>(levels_.size());
    // Negative indexes count from the innermost level: with three levels -1 gives index 2 and -3
    // the root, and anything outside gives nullptr.
    const int at = index < 0 ? count + index : index;
    return at >= 0 && at < count ? &levels_[static_cast<std::size_t>(at)] : nullptr;
}

int deserializer::depth(int index) const {
    if (index >= 0) return index;
    const level* found = level_at(index);
    return found != nullptr ? found->depth : innermost().depth;
}

string8 deserializer::level_name(int index) const {
    const level* found = level_at(index);
    return found != nullptr ? found->name : string8();
}

bool deserializer::is_list(int index) const {
    const level* found = level_at(index);
    return found != nullptr && found->kind == token_begin_list;
}

int deserializer::item_count(int index) const {
    const level* found = level_at(index);
    return found != nullptr ? found->item_count : 0;
}

void* deserializer::owner(int index) const {
    const level* found = level_at(index);
    return found != nullptr ? found->owner : nullptr;
}

bool deserializer::in_context(const char* const* names, int n) const {
    if (names == nullptr) return false;
    // With n of zero or less, the names are counted up to their nullptr end.
    if (n <= 0)
        for (n = 0; names[n] != nullptr;) ++n;
    if (n > static_cast<int>(levels_.size())) return false;
    // The last n levels are compared outermost first: names a, b match the levels root, a, b but
    // not root, b, a.
    const std::size_t first = levels_.size() - static_cast<std::size_t>(n);
    for (int k = 0; k < n; ++k)
        if (levels_[first + static_cast<std::size_t>(k)].name != names[k]) return false;
    return true;
}

int deserializer::error_code(int n) const {
    // An out-of-range index gives Error_Internal here, and 0 or an empty text in the accessors
    // below.
    return n >= 0 && n < error_count() ? errors_[static_cast<std::size_t>(n)].code : Error_Internal;
}

int deserializer::error_line(int n) const {
    return n >= 0 && n < error_count() ? errors_[static_cast<std::size_t>(n)].line : 0;
}

int deserializer::error_column(int n) const {
    return n >= 0 && n < error_count() ? errors_[static_cast<std::size_t>(n)].column : 0;
}

string8 deserializer::error_text(int n) const {
    return n >= 0 && n < error_count() ? errors_[static_cast<std::size_t>(n)].text : string8();
}

string8 deserializer::error_name(int code) {
    const string_list& names = error_names();
    return code >= 0 && code < names.count() ? names[static_cast<std::size_t>(code)] : string8();
}

int deserializer::log_error(int code, const string8& text) {
    return log_error_at(code, text, std::min(position_, line_length()) - std::min(line_start_, position_));
}

int deserializer::log_error_at(int code, const string8& text, std::size_t column) {
    error_record record;
    record.code = code;
    record.line = line_number_;
    record.column = static_cast<int>(column);
    record.text = text;
    errors_.push_back(std::move(record));
    // The count after the push, that is the new record's index plus one.
    return error_count();
}

int deserializer::next_token_view(std::string_view& name, std::string_view& value) {
    // The views point into token_name_ and token_value_, so they hold only until the next token is
    // read.
    const int kind = next_token(token_name_, token_value_);
    name = token_name_;
    value = token_value_;
    return kind;
}

bool deserializer::skip_to_name(const string8& name) {
    std::string_view token_name, value;
    for (;;) {
        if (next_token_view(token_name, value) == token_end) return false;
        if (token_name == name) return true;
    }
}

bool deserializer::skip_to_depth(int d) {
    std::string_view name, value;
    for (;;) {
        const int kind = next_token_view(name, value);
        // The depth test comes first, so leaving level d takes precedence over the end of input on
        // the same token.
        if (depth() < d) return true;
        if (kind == token_end) return false;
    }
}

int deserializer::read_object(serializable_base& record) {
    if (record.deserialize(*this).is_okay()) return token_end_object;
    // A failed deserialize is logged under the innermost level's name.
    log_error(Error_BadSyntax, innermost().name);
    return token_error;
}

int deserializer::read_named_values(string_list& list) {
    const int own_depth = depth();
    int taken = 0;
    int unmatched = 0;
    string8 name, value;
    for (;;) {
        const int kind = next_token(name, value);
        if (kind == token_end) break;
        if (kind == token_value) {
            // A value is kept only when its name is already an entry of the list, and it replaces
            // that entry's text.
            const int at = list.index_of(name);
            if (at >= 0) {
                list[static_cast<std::size_t>(at)] = value;
                ++taken;
            } else {
                ++unmatched;
            }
        } else if (kind == token_begin_object) {
            skip_to_depth(depth());  // a nested object is passed over whole
        } else if (kind != token_comment && kind != token_end_object) {
            log_error(Error_BadSyntax, name);
        }
        if ((kind == token_end_object || kind == token_end_list) && depth() < own_depth) break;
    }
    // Any unmatched name makes the result negative: 4 matched and 1 unmatched give -1, while 4
    // matched and none unmatched give 4.
    return unmatched > 0 ? -unmatched : taken;
}

int deserializer::load_error_names() {
    return read_named_values(error_names());
}

void deserializer::note_cut() {
    // Only the first damage is described; later notes leave the earlier text in place.
    if (!damage_.empty()) return;
    // The innermost element with a name: a tag cut right after its "<" has none.
    auto open = levels_.rbegin();
    while (open + 1 != levels_.rend() && open->name.empty()) ++open;
    // The walk stops before the root, so when every level above it is unnamed the message speaks
    // of markup; levels root, track and an unnamed one name track.
    const bool in_element = open + 1 != levels_.rend();
    damage_ = in_element ? "input ends inside \"" + open->name + "\"" : string8("input ends inside markup");
    damage_ += " at line " + std::to_string(line_number_);
    log_error(Error_UnexpectedEOF, in_element ? open->name : string8());
}

void deserializer::push_level(std::string_view name, void* owner, int kind) {
    // Made in place: a level is pushed for every element that holds others.
    void* const inherited = owner != nullptr ? owner : innermost().owner;
    const auto depth = static_cast<int>(levels_.size());
    // Nesting past max_nesting is noted only once, through stopped_, and the level is pushed all
    // the same; the first level above the root gets depth 1.
    if (depth > max_nesting && !stopped_) {
        stopped_ = true;
        if (damage_.empty())
            damage_ = "elements nest deeper than " + std::to_string(max_nesting) + " levels at line " +
                      std::to_string(line_number_);
        log_error(Error_NestMismatch, string8(name));
    }
    level& next = levels_.emplace_back();
    next.depth = depth;
    next.name.assign(name.data(), name.size());
    next.kind = kind;
    next.owner = inherited;
}

status deserializer::pop_level() {
    // The root is never popped; asking to pop it gives status_ended.
    if (levels_.size() <= 1) return status_ended;
    levels_.pop_back();
    return status_okay;
}

bool deserializer::fill_block() {
    // Positions are reset first, so a failed fill leaves an empty block and peek_byte then reports
    // end of input.
    block_position_ = block_end_ = 0;
    // A short read sets the stream's end-of-file and fail flags, so the next call returns false
    // without reading again.
    if (input_ == nullptr || !input_->good()) return false;
    // A stream's read turns an exception of its buffer (a folder opened as a file,
    // an I/O error) into its bad state, so no failure escapes the reader.
    if (!block_) block_.reset(new char[block_size]);
    input_->read(block_.get(), static_cast<std::streamsize>(block_size));
    // gcount gives the bytes actually read, which is fewer than block_size on the last block.
    block_end_ = static_cast<std::size_t>(std::max<std::streamsize>(input_->gcount(), 0));
    return block_end_ > 0;
}

int deserializer::peek_byte() {
    if (block_position_ == block_end_ && !fill_block()) return std::char_traits<char>::eof();
    // The byte is returned as 0 to 255, so it never equals eof(), which is negative.
    return static_cast<unsigned char>(block_[block_position_]);
}

int deserializer::take_byte() {
    const int next = peek_byte();
    if (next == std::char_traits<char>::eof())
        input_ended_ = true;
    else
        ++block_position_;
    return next;
}

bool deserializer::input_failed() const {
    if (block_position_ < block_end_) return false;
    // A fail together with end-of-file is the ordinary short last read, not a failure.
    return input_ == nullptr || input_->bad() || (input_->fail() && !input_->eof());
}

std::size_t deserializer::read_line() {
    line_.clear();
    line_start_ = position_ = 0;
    // bytes counts everything consumed, line end included, so 0 means the input ended before any
    // byte of this line.
    std::size_t bytes = 0;
    using traits = std::char_traits<char>;
    for (;;) {
        // Plain ASCII, the bulk of every record, is copied a run at a time; line
        // ends, NUL and multi-byte sequences go through the byte-wise rules below.
        if (peek_byte() == traits::eof()) {
            input_ended_ = true;
            return bytes;
        }
        const char* const run = block_.get() + block_position_;
        const char* const stop = end_of_plain_run(run, block_.get() + block_end_);
        if (stop > run) {
            // The line number goes up on a line's first byte, so an end of input with no bytes
            // leaves it unchanged.
            if (bytes == 0) ++line_number_;
            const auto length = static_cast<std::size_t>(stop - run);
            line_.append(run, length);
            bytes += length;
            block_position_ += length;
            continue;
        }
        const int lead = take_byte();
        if (++bytes == 1) ++line_number_;
        // CR LF and LF CR are each taken as one line end, and a lone CR or LF also ends the line;
        // the end is not put into line_.
        if (lead == '\r' || lead == '\n') {
            const int pair = lead == '\r' ? '\n' : '\r';
            if (peek_byte() == pair) {
                take_byte();
                ++bytes;
            }
            ++line_count_;
            return bytes;
        }
        if (lead == 0) {
            // One stray byte must not cut a record short: noted and passed over.
            log_error_at(Error_UnexpectedCharacter, "NUL", line_.size());
            continue;
        }
        char sequence[7] = {static_cast<char>(lead)};
        // Only a lead byte of 0xC0 or above gathers further bytes; the rest of sequence is
        // zero-filled, so a sequence cut short by a new lead stays terminated.
        if (lead >= 0xC0) {
            const int length = utf8_sequence_length(sequence);
            for (int i = 1; i < length; ++i) {
                const int next = take_byte();
                if (next == traits::eof()) return bytes;  // a cut sequence is dropped
                ++bytes;
                if (next >= 0xC0) {
                    sequence[1] = 0;  // a new lead byte: the broken sequence gives U+FFFD
                    break;
                }
                sequence[i] = static_cast<char>(next);
            }
        }
        const std::uint32_t code_point = utf8_decode(sequence);
        // A byte order mark is dropped wherever it appears in the line, not only at its start.
        if (code_point != byte_order_mark) line_.append_code_point(static_cast<std::int32_t>(code_point));
    }
}

bool deserializer::take_plain_line(std::string_view& line) {
    const std::size_t start = block_position_;
    if (start >= block_end_) return false;
    const char* const block = block_.get();
    const auto stop = static_cast<std::size_t>(end_of_plain_run(block + start, block + block_end_) - block);
    // Returns false and consumes nothing when the run is empty, reaches the block's end, or stops
    // at NUL or a non-ASCII byte; line_ and position_ are never touched.
    return stop != start && take_line_ending_at(stop, line);
}

bool deserializer::take_line_ending_at(std::size_t stop, std::string_view& line) {
    char* const block = block_.get();
    const std::size_t start = block_position_;
    // The byte after the line end must be in the block too, to see whether it
    // pairs with it.
    if (stop + 1 >= block_end_) return false;
    const char lead = block[stop];
    if (lead != '\r' && lead != '\n') return false;
    std::size_t after = stop + 1;
    if (block[after] == (lead == '\r' ? '\n' : '\r')) ++after;
    // The end is rewritten in place in the block as a single LF, so the view always ends with one
    // newline whatever the file used.
    block[stop] = '\n';
    line = std::string_view(block + start, stop + 1 - start);
    block_position_ = after;
    ++line_number_;
    ++line_count_;
    return true;
}

}  // namespace KZ
