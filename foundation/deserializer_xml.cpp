#include "foundation/deserializer_xml.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace KZ {

namespace {

bool is_space(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

bool is_name_byte(char c) {
    static const auto table = [] {
        std::array<bool, 256> bytes{};
        for (int b = 0; b < 256; ++b)
            bytes[static_cast<std::size_t>(b)] = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') ||
                                                 (b >= '0' && b <= '9') || b == '_' || b == '-' || b >= 0x80;
        return bytes;
    }();
    return table[static_cast<unsigned char>(c)];
}

// The first '<' or '&' in [from, to), or `to`. Values are short, so sixteen
// bytes are looked at together rather than a library call for each; bytes up to
// `readable` may be loaded, which lets a short value take one load too.
const char* find_markup(const char* from, const char* to, const char* readable) {
#if defined(__SSE2__)
    const __m128i open = _mm_set1_epi8('<');
    const __m128i amp = _mm_set1_epi8('&');
    while (from < to && readable - from >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        auto marks = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, open), _mm_cmpeq_epi8(bytes, amp))));
        if (to - from < 16) marks &= (1u << (to - from)) - 1;
        if (marks != 0) return from + __builtin_ctz(marks);
        if (to - from <= 16) return to;
        from += 16;
    }
#else
    static_cast<void>(readable);
#endif
    while (from < to && *from != '<' && *from != '&') ++from;
    return from;
}

// A name byte of plain ASCII.
bool is_plain_name_byte(char c) {
    return static_cast<unsigned char>(c) < 0x80 && is_name_byte(c);
}

// The first byte from `from` on, before `to`, that ends a value's plain text: a
// '<', a '&', a control byte (tab and line ends among them) or a byte of a
// multi-byte sequence. Sixteen bytes are looked at together (eight without SSE2).
const char* end_of_plain_text(const char* from, const char* to) {
    const auto plain = [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= ' ' && b < 0x80 && b != '<' && b != '&';
    };
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i open = _mm_set1_epi8('<');
    const __m128i amp = _mm_set1_epi8('&');
    while (to - from >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        // Compared as signed bytes, those with the top bit set are below ' ' too.
        const __m128i ends = _mm_or_si128(_mm_cmplt_epi8(bytes, space),
                                          _mm_or_si128(_mm_cmpeq_epi8(bytes, open), _mm_cmpeq_epi8(bytes, amp)));
        const int marks = _mm_movemask_epi8(ends);
        if (marks != 0) return from + __builtin_ctz(static_cast<unsigned>(marks));
        from += 16;
    }
#endif
    while (from < to && plain(*from)) ++from;
    return from;
}

// A token read where it lies in a line: an element in one of the two forms
// plain_tag takes, or (for plain_line) an end tag or a comment.
struct plain_element {
    int kind = token_error;
    std::string_view name;
    std::string_view value;
    const char* after = nullptr;  // where the next token starts
};

// Reads such an element at `at` (a '<'), up to `limit`, in one pass; false for any
// other form.
bool read_plain_element(const char* at, const char* limit, plain_element& element) {
    const char* const name_start = at + 1;
    const char* name_end = name_start;
    while (name_end < limit && is_plain_name_byte(*name_end)) ++name_end;
    if (name_end == name_start || name_end == limit || *name_end != '>') return false;
    const auto length = static_cast<std::size_t>(name_end - name_start);
    const char* const text = name_end + 1;
    // One scan finds where the text ends, and that it is plain up to there.
    const char* const mark = end_of_plain_text(text, limit);
    if (mark == limit) return false;
    element.name = std::string_view(name_start, length);
    if (*mark == '\n' || *mark == '\r') {  // an element that holds others
        if (mark != text) return false;
        element.kind = token_begin_object;
        element.after = text;
        return true;
    }
    // "</name>" must follow whole.
    const char* const end_name = mark + 2;
    if (*mark != '<' || static_cast<std::size_t>(limit - mark) < length + 3 || mark[1] != '/' ||
        end_name[length] != '>')
        return false;
    // Names are a few bytes: compared in place, without a library call.
    for (std::size_t i = 0; i < length; ++i)
        if (end_name[i] != name_start[i]) return false;
    element.kind = token_value;
    element.value = std::string_view(text, static_cast<std::size_t>(mark - text));
    element.after = end_name + length + 1;
    return true;
}

struct entity {
    const char* text;
    char character;
};
constexpr entity entities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}};

}  // namespace

deserializer_XML::deserializer_XML(std::istream* input) : deserializer(input) {
    format_ = "XML";
    syntax_ = "1.0";
}

bool deserializer_XML::next_line() {
    if (position_ < line_view_.size()) return true;
    if (input_ == nullptr) {
        log_error(Error_FileReadError, "");
        return false;
    }
    drop_line();
    for (;;) {
        // The bulk of a record is plain lines, read where they lie in the block.
        if (take_plain_line(line_view_)) {
            readable_ = static_cast<std::size_t>(block_.get() + block_end_ - line_view_.data());
            return true;
        }
        if (input_failed()) {
            log_error(Error_FileReadError, "");
            return false;
        }
        if (input_ended_) return false;
        read_line();
        if (!line_.empty()) {
            line_.push_back('\n');
            line_view_ = line_;
            readable_ = line_view_.size();
            return true;
        }
    }
}

void deserializer_XML::drop_line() {
    line_.clear();
    line_view_ = std::string_view();
    readable_ = 0;
    line_start_ = position_ = 0;
}

void deserializer_XML::advance() {
    if (position_ >= line_view_.size()) return;
    position_ +=
        std::min<std::size_t>(static_cast<std::size_t>(utf8_sequence_length(here())), line_view_.size() - position_);
}

void deserializer_XML::skip_space() {
    for (;;) {
        if (at_line_end() && !next_line()) return;
        const char* const line = line_view_.data();
        const std::size_t size = line_view_.size();
        std::size_t at = position_;
        while (at < size && is_space(line[at])) ++at;
        position_ = at;
        if (at < size) return;
    }
}

template <std::size_t N>
bool deserializer_XML::skip_past(const char (&text)[N]) {
    skip_space();
    for (;;) {
        if (at_line_end() && !next_line()) {
            drop_line();
            note_cut();
            return false;
        }
        // The texts looked for are ASCII, which never occurs inside a multi-byte
        // sequence of a line, so a byte search lands where a walk would.
        const std::size_t found = line_view_.find(text, position_, N - 1);
        if (found != std::string_view::npos) {
            position_ = found + N - 1;
            return true;
        }
        position_ = line_view_.size();
    }
}

std::string_view deserializer_XML::read_name() {
    skip_space();
    if (at_line_end()) return std::string_view();
    // A line ends with '\n', which no name holds.
    const char* const start = here();
    const char* end = start;
    while (is_name_byte(*end)) ++end;
    const auto length = static_cast<std::size_t>(end - start);
    position_ += length;
    return std::string_view(start, length);
}

bool deserializer_XML::read_name(string8& name) {
    const std::string_view found = read_name();
    name.assign(found.data(), found.size());
    return !found.empty();
}

bool deserializer_XML::text_until(const char* end, string8& value) {
    for (;;) {
        if (at_line_end() && !next_line()) {
            drop_line();
            decode_entities(value);
            note_cut();
            return false;
        }
        // The end text never spans lines, so each line is searched once.
        const std::size_t found = line_view_.find(end, position_);
        if (found != std::string_view::npos) {
            value.append(here(), found - position_);
            position_ = found;
            decode_entities(value);
            return true;
        }
        value.append(here(), line_view_.size() - position_);
        position_ = line_view_.size();
    }
}

void deserializer_XML::decode_entities(string8& value) {
    // Values are short: a plain loop beats a library call for the common case
    // of no entity at all.
    std::size_t at = 0;
    while (at < value.size() && value[at] != '&') ++at;
    if (at == value.size()) return;
    string8 decoded(value, 0, at);
    while (at < value.size()) {
        if (value[at] != '&') {
            decoded.push_back(value[at++]);
            continue;
        }
        const entity* match = nullptr;
        for (const entity& e : entities)
            if (value.compare(at, std::strlen(e.text), e.text) == 0) match = &e;
        if (match != nullptr) {
            decoded.push_back(match->character);
            at += std::strlen(match->text);
        } else {
            decoded.push_back('?');
            ++at;
            log_error(Error_BadValue, "");
        }
    }
    value = std::move(decoded);
}

bool deserializer_XML::read_quoted(string8& value) {
    skip_space();
    if (at_line_end()) return false;
    const char quote = line_view_[position_];
    if (quote != '"' && quote != '\'') return false;
    if (in_content_) log_error(Error_NestMismatch, "");
    ++position_;
    for (;;) {
        if (at_line_end() && !next_line()) {
            note_cut();
            break;
        }
        const char c = line_view_[position_];
        if (c == quote) {
            ++position_;
            break;
        }
        if (c == '<' || c == '>') {
            log_error(Error_BadValue, "");
            break;
        }
        value.push_back(c);
        ++position_;
    }
    decode_entities(value);
    return true;
}

bool deserializer_XML::line_holds_end_of(const string8& name) const {
    const std::size_t end_tag = line_view_.find("</", position_);
    return end_tag != std::string_view::npos && line_view_.find(name, end_tag + 2) != std::string_view::npos;
}

bool deserializer_XML::closes_on_this_line(const string8& name, string8& value) {
    // The common "<name>text</name>" line, taken in one step: the first "<" after
    // the start tag begins "</name" and the name ends there.
    if (name.empty()) return false;
    const char* const line = line_view_.data();
    const std::size_t size = line_view_.size();
    const char* const text = line + position_ + 1;
    bool entity = false;
    const char* const readable = line + readable_;
    const char* open_tag = find_markup(text, line + size, readable);
    while (open_tag < line + size && *open_tag == '&') {
        entity = true;
        open_tag = find_markup(open_tag + 1, line + size, readable);
    }
    if (open_tag == line + size) return false;
    const auto open = static_cast<std::size_t>(open_tag - line);
    const std::size_t end_name = open + 2;
    const std::size_t after = end_name + name.size();
    if (after > size || line[open + 1] != '/') return false;
    // Names are a few bytes: compared in place, without a library call.
    for (std::size_t i = 0; i < name.size(); ++i)
        if (line[end_name + i] != name[i]) return false;
    if (after < size && is_name_byte(line[after])) return false;
    const auto length = static_cast<std::size_t>(open_tag - text);
    value.clear();
    value.append(text, length);
    // Most values hold no entity and need no decoding pass.
    if (entity) {
        position_ = open;  // where an unknown entity is logged
        decode_entities(value);
    }
    position_ = after;
    return true;
}

void deserializer_XML::enter(std::string_view name, int kind) {
    if (name[0] == '_') innermost().kind = token_begin_list;
    ++innermost().item_count;
    if (kind == token_begin_object) push_level(name, nullptr, token_begin_object);
}

bool deserializer_XML::plain_tag(std::string_view& name, std::string_view& value, int& kind) {
    const char* const line = line_view_.data();
    const char* const end = line + line_view_.size();
    plain_element element;
    if (!read_plain_element(here(), end, element)) return false;
    enter(element.name, element.kind);
    name = element.name;
    value = element.value;
    kind = element.kind;
    const char* after = element.after;
    if (after + 1 == end) ++after;  // the line end: the next token starts on the next line
    position_ = static_cast<std::size_t>(after - line);
    return true;
}

bool deserializer_XML::plain_line(std::string_view& name, std::string_view& value, int& kind) {
    if (block_position_ >= block_end_) return false;
    const char* const block = block_.get();
    const char* const limit = block + block_end_;
    const char* at = block + block_position_;
    while (at < limit && (*at == '\t' || *at == ' ')) ++at;
    if (limit - at < 4 || *at != '<') return false;
    plain_element element;
    if (at[1] == '!') {  // a comment: "<!-- text -->"
        if (limit - at < 7 || std::memcmp(at, "<!--", 4) != 0) return false;
        const char* text = at + 4;
        while (text < limit && (*text == ' ' || *text == '\t')) ++text;
        const char* const line_end = end_of_plain_text(text, limit);
        const std::string_view rest(text, static_cast<std::size_t>(line_end - text));
        const std::size_t close = rest.find("-->");
        if (close == std::string_view::npos || close + 3 != rest.size()) return false;
        element.kind = token_comment;
        element.value = rest.substr(0, close);
        element.after = line_end;
    } else if (at[1] == '/') {  // the end tag of the innermost element
        const std::string_view own = innermost().name;
        const char* const end_name = at + 2;
        if (levels_.size() <= 1 || static_cast<std::size_t>(limit - end_name) <= own.size() ||
            end_name[own.size()] != '>' || std::memcmp(end_name, own.data(), own.size()) != 0)
            return false;
        element.kind = end_kind();
        element.name = std::string_view(end_name, own.size());
        element.after = end_name + own.size() + 1;
    } else if (!read_plain_element(at, limit, element)) {
        return false;
    }
    // The element must end its line.
    if (!take_line_ending_at(static_cast<std::size_t>(element.after - block), line_view_)) return false;
    readable_ = static_cast<std::size_t>(limit - line_view_.data());
    line_start_ = 0;
    position_ = line_view_.size();
    if (element.kind == token_end_object || element.kind == token_end_list)
        pop_level();
    else if (element.kind != token_comment)
        enter(element.name, element.kind);
    name = element.name;
    value = element.value;
    kind = element.kind;
    return true;
}

int deserializer_XML::end_element(string8& name) {
    name = innermost().name;
    const int kind = end_kind();
    pop_level();
    return kind;
}

int deserializer_XML::start_tag(string8& name, string8& value) {
    in_content_ = false;
    ++position_;  // the "<"
    if (!read_name(name)) log_error(Error_BadName, name);
    if (!name.empty() && name[0] == '_') innermost().kind = token_begin_list;
    skip_space();
    if (starts_with("list")) {
        for (int i = 0; i < 5; ++i) advance();
        string8 ignored;
        read_quoted(ignored);
    }
    ++innermost().item_count;
    if (starts_with("/>")) {
        position_ += 2;
        in_content_ = true;
        return token_value;
    }
    if (!at_line_end() && line_view_[position_] == '>' && closes_on_this_line(name, value)) {
        if (!at_line_end() && line_view_[position_] == '>')
            ++position_;  // the usual end tag, closed at once
        else
            skip_past(">");
        in_content_ = true;
        return token_value;
    }
    if (!at_line_end() && line_view_[position_] == '>' && line_holds_end_of(name)) {
        ++position_;
        text_until("<", value);
        skip_past("</");
        const std::string_view end_name = read_name();
        if (end_name.empty() || end_name != name) log_error(Error_BadName, name);
        skip_past(">");
        in_content_ = true;
        return token_value;
    }
    push_level(name, nullptr, token_begin_object);
    return token_begin_object;
}

int deserializer_XML::next_token(string8& name, string8& value) {
    std::string_view name_view, value_view;
    const int kind = next_token_view(name_view, value_view);
    // Appending to a cleared string is the cheapest copy: no overlap to allow for.
    name.clear();
    name.append(name_view.data(), name_view.size());
    value.clear();
    value.append(value_view.data(), value_view.size());
    return kind;
}

int deserializer_XML::built_token(int kind, std::string_view& name, std::string_view& value) const {
    name = name_text_;
    value = value_text_;
    return kind;
}

// Once a read, at its end: kept out of the token loop's way.
[[gnu::cold, gnu::noinline]] int deserializer_XML::input_end(std::string_view& name, std::string_view& value) {
    // Every element must have closed, and no tag may be left open.
    if (levels_.size() > 1 || !in_content_) note_cut();
    name = value = std::string_view();
    return token_end;
}

int deserializer_XML::next_token_view(std::string_view& name, std::string_view& value) {
    if (__builtin_expect(stopped(), false)) return input_end(name, value);
    // The bulk of a record: lines that hold, after their indentation, one plain
    // element. Kept apart from the general reading below, which it steps into
    // unchanged wherever it does not apply.
    if (in_content_ && at_line_end()) {
        int kind = token_error;
        if (plain_line(name, value, kind)) return kind;
    }
    if (at_line_end() && !next_line()) return input_end(name, value);
    if (in_content_) {
        const char* const line = line_view_.data();
        const std::size_t size = line_view_.size();
        std::size_t at = position_;
        while (at < size && is_space(line[at])) ++at;
        position_ = at;
        int kind = token_error;
        if (at + 1 < size && line[at] == '<' && is_name_byte(line[at + 1]) && plain_tag(name, value, kind)) return kind;
    }
    return any_token(name, value);
}

int deserializer_XML::any_token(std::string_view& name, std::string_view& value) {
    name_text_.clear();
    value_text_.clear();
    for (;;) {
        if (at_line_end() && !next_line()) return input_end(name, value);
        const char c = line_view_[position_];
        if (is_space(c)) {
            skip_space();
            continue;
        }
        if (!in_content_) {  // inside a start tag: attributes
            if (c == '<') {
                log_error(Error_UnexpectedCharacter, "<");
                advance();
                continue;
            }
            if (c == '>') {
                advance();
                in_content_ = true;
                continue;
            }
            if (c == '/') {
                advance();
                skip_space();
                if (!at_line_end() && line_view_[position_] == '>') {
                    advance();
                    in_content_ = true;
                    return built_token(end_element(name_text_), name, value);
                }
                log_error(Error_UnexpectedCharacter, "/");
                continue;
            }
            if (read_name(name_text_)) {
                skip_space();
                if (!at_line_end() && line_view_[position_] == '=') {
                    advance();
                    read_quoted(value_text_);
                }
                return built_token(token_value, name, value);
            }
            log_error(Error_UnexpectedCharacter,
                      string8(here(), std::min<std::size_t>(static_cast<std::size_t>(utf8_sequence_length(here())),
                                                            line_view_.size() - position_)));
            advance();
            continue;
        }
        if (c == '>') {
            log_error(Error_UnexpectedCharacter, ">");
            advance();
            continue;
        }
        if (c != '<') {  // text
            name_text_ = innermost().name;
            text_until("<", value_text_);
            return built_token(token_value, name, value);
        }
        // The bulk of a record: a start tag.
        if (position_ + 1 < line_view_.size() && is_name_byte(line_view_[position_ + 1])) {
            int kind = token_error;
            if (plain_tag(name, value, kind)) return kind;
            return built_token(start_tag(name_text_, value_text_), name, value);
        }
        if (starts_with("<!--")) {
            position_ += 4;
            skip_space();
            text_until("-->", value_text_);
            skip_past("-->");
            in_content_ = true;
            return built_token(token_comment, name, value);
        }
        if (starts_with("<?")) {  // processing instructions, the declaration among them
            while (starts_with("<?") && skip_past(">")) {}
            in_content_ = true;
            continue;
        }
        if (starts_with("</")) return end_tag(name, value);
        return built_token(start_tag(name_text_, value_text_), name, value);
    }
}

int deserializer_XML::end_tag(std::string_view& name, std::string_view& value) {
    const int kind = end_kind();
    position_ += 2;
    name = read_name();
    value = std::string_view();
    if (!at_line_end() && line_view_[position_] == '>') {
        ++position_;  // the usual end tag, closed at once
    } else {
        // The '>' may lie on a later line, read over this one: the name is kept.
        name_text_.assign(name.data(), name.size());
        name = name_text_;
        skip_past(">");
    }
    in_content_ = true;
    if (name.empty())
        log_error(Error_BadName, "</...>");
    else if (name != innermost().name)
        log_error(Error_NestMismatch, innermost().name);
    pop_level();
    return kind;
}

}  // namespace KZ
