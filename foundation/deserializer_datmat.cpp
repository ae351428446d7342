/*
 * Turns Datmat text into the reader's tokens, one logical line at a time. next_token reads the
 * first line on demand, checks each line's depth marks, reads the name and the punctuation after
 * it, and lets finish_token act on the kind found; lines handled internally (row names, row
 * suffixes, the header) make it go round again. A row line sets in_row_, and row_token then hands
 * out its values one call at a time until the row closes its level. All of these share line_,
 * position_, kind_, in_row_, has_line_, item_names_ and row_suffixes_.
 */
#include "foundation/deserializer_datmat.h"

#include <istream>

namespace KZ {

namespace {

// Names may hold blanks, '%', '_' and any byte of 0x80 or more, so a name reads on until the first
// punctuation byte.
bool is_name_byte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b >= 0x80 || b == ' ' ||
           b == '%' || b == '_';
}

// Discards nest inside one another only as deep as this; deeper lines are read as
// if their marks were right, so a crafted file cannot exhaust the stack.
constexpr int max_discard_nesting = 64;

}  // namespace

deserializer_Datmat::deserializer_Datmat(std::istream* input) : deserializer(input), row_suffixes_(10) {
    format_ = "Datmat";
    syntax_ = "1.0";
    // Rows have no value names until a "::" line supplies them.
    item_names_.clear();
}

// Clears has_line_ first, so every failed read leaves next_token seeing the end of input.
bool deserializer_Datmat::read_logical_line() {
    has_line_ = false;
    line_.clear();
    line_start_ = position_ = 0;
    if (input_ == nullptr) {
        log_error(Error_FileReadError, "");
        return false;
    }
    if (input_failed()) {
        log_error(Error_FileReadError, "");
        return false;
    }
    if (input_ended()) return false;
    for (;;) {
        // Zero bytes means end of input or a failed stream; a line that held only a line end gives
        // a non-zero count with an empty line_, logged below as a null line and skipped.
        if (read_line() == 0) {
            if (input_failed()) log_error(Error_FileReadError, "");
            return false;
        }
        if (!line_.empty()) break;
        log_error(Error_BadSyntax, "null line");
        if (input_ended()) return false;
    }
    string8 logical = line_;
    // A following line that starts with TAB is joined with that TAB dropped: "a:\tx" then "\ty"
    // gives "a:\txy".
    while (!input_ended() && peek_byte() == '\t') {
        take_byte();
        read_line();
        logical += line_;
    }
    line_ = std::move(logical);
    // The added LF gives line_done and read_value a terminator that every logical line holds.
    line_.push_back('\n');
    line_start_ = position_ = 0;
    has_line_ = true;
    return true;
}

bool deserializer_Datmat::line_done() const {
    return position_ >= line_.size() || line_[position_] == '\n';
}

void deserializer_Datmat::read_name(string8& name) {
    while (position_ < line_.size() && is_name_byte(line_[position_])) name.push_back(line_[position_++]);
}

// The terminator is consumed, so repeated calls walk the fields: on "1\t2\n" they give "1", then
// "2".
void deserializer_Datmat::read_value(string8& value) {
    value.clear();
    while (position_ < line_.size()) {
        const char c = line_[position_++];
        if (c == '\t' || c == '\n' || c == '\r') return;
        value.push_back(c);
    }
}

// Empty fields are kept: "a\t\tb\n" gives "a", "", "b".
void deserializer_Datmat::read_row(string_list& list) {
    list.clear();
    string8 value;
    while (!line_done()) {
        read_value(value);
        list.push_back(value);
    }
}

// Blanks after each mark are skipped, so "| | a:" counts two marks. Too few marks are only logged
// and the token is read at the current level; too many make the line's token, and what it opens,
// be dropped.
void deserializer_Datmat::check_depth() {
    int marks = 0;
    while (position_ < line_.size() && line_[position_] == '|') {
        ++position_;
        ++marks;
        while (position_ < line_.size() && line_[position_] == ' ') ++position_;
    }
    const int expected = innermost().depth;
    if (marks == expected) return;
    log_error(Error_NestMismatch, "");
    if (marks > expected && discard_nesting_ < max_discard_nesting) discard_token(false);
}

// with_depth_check false means check_depth has already consumed this line's marks, so the token is
// read straight from its name.
void deserializer_Datmat::discard_token(bool with_depth_check) {
    ++discard_nesting_;
    const int start_depth = innermost().depth;
    string8 name, value;
    if (with_depth_check) {
        next_token(name, value);
    } else {
        read_name_and_punctuation(name);
        finish_token(name, value);
    }
    while (innermost().depth > start_depth && (has_line_ || in_row_)) next_token(name, value);
    --discard_nesting_;
}

int deserializer_Datmat::read_name_and_punctuation(string8& name) {
    kind_ = token_error;
    closing_name_.clear();
    const bool quoted = position_ < line_.size() && line_[position_] == '"';
    if (quoted) ++position_;
    read_name(name);
    // A name that runs into the line end has no punctuation; the LF is stepped over so line_done
    // still holds for finish_token.
    if (line_done()) {
        if (position_ < line_.size()) ++position_;
        log_error(Error_BadSyntax, "incomplete line");
        return kind_;
    }

    const char punctuation = line_[position_++];
    const char next = position_ < line_.size() ? line_[position_] : '\0';
    switch (punctuation) {
        case ':':
            // Only an unnamed "::" begins the row of value names; "%:" is a comment and any other
            // "name:" a value.
            if (next == ':' && name.empty()) {
                ++position_;
                name = "::";
                kind_ = token_begin_list;
                in_row_ = true;
            } else {
                kind_ = name == "%" ? token_comment : token_value;
            }
            break;
        case '{':
            kind_ = token_begin_object;
            // "name{}" and "name[]" carry their values on this same line, read later by row_token.
            if (next == '}') {
                ++position_;
                in_row_ = true;
            }
            break;
        case '[':
            kind_ = token_begin_list;
            if (next == ']') {
                ++position_;
                in_row_ = true;
            }
            break;
        case '}':
        case ']': {
            const bool object = punctuation == '}';
            kind_ = object ? token_end_object : token_end_list;
            // Suffixes hold only until the list closes.
            if (!object) row_suffixes_.clear();
            // A closer of the wrong kind is logged but keeps its kind; a name before the closer
            // makes the token an error.
            if (innermost().kind != (object ? token_begin_object : token_begin_list)) {
                log_error(Error_BadSyntax, "unexpected characters");
            } else if (!name.empty()) {
                log_error(Error_BadSyntax, "tag in wrong location");
                kind_ = token_error;
            }
            break;
        }
        case '*':
            if (next == '*') {
                ++position_;
                name = "**";
                kind_ = token_begin_list;
                in_row_ = true;
            }
            break;
        case '"':
            if (quoted)
                kind_ = token_quoted_name;
            else
                log_error(Error_BadSyntax, "\" missing");
            break;
        case '(':
            log_error(Error_BadSyntax, "not implemented yet");
            break;
        case ')':
            log_error(Error_BadSyntax, "not implemented yet");
            if (!name.empty()) log_error(Error_BadSyntax, "tag in wrong location");
            break;
        default:
            log_error(Error_BadSyntax, "missing punctuation");
            break;
    }

    switch (kind_) {
        case token_end_object:
        case token_end_list:
            // The name after the closer, as "body" in "}body", is kept for finish_token to check
            // against the open level.
            read_name(closing_name_);
            if (!line_done()) log_error(Error_UnexpectedCharacter, "unexpected characters");
            break;
        case token_quoted_name:
            if (position_ < line_.size()) log_error(Error_UnexpectedCharacter, "unexpected characters");
            break;
        case token_value:
        case token_begin_object:
        case token_begin_list:
        case token_comment:
            // A TAB separates the punctuation from what follows on the line.
            if (position_ < line_.size() && line_[position_] == '\t')
                ++position_;
            else if (!line_done())
                log_error(Error_UnexpectedCharacter, "unexpected characters");
            break;
        default:
            break;
    }
    return kind_;
}

// Each branch that finishes a line reads the next logical line, so a token's line is always
// consumed before the token is returned.
int deserializer_Datmat::finish_token(string8& name, string8& value) {
    switch (kind_) {
        case token_value:
        case token_comment:
            if (kind_ == token_value) ++innermost().item_count;
            read_value(value);
            if (!line_done()) log_error(Error_UnexpectedCharacter, "");
            read_logical_line();
            return kind_;
        case token_begin_object:
        case token_begin_list:
            // Row names fill item_names_ and row suffixes fill row_suffixes_; neither is a token.
            if (name == "::" || name == "**") {
                in_row_ = false;
                read_row(name == "::" ? item_names_ : row_suffixes_);
                read_logical_line();
                return again;
            }
            if (name == "%Datmat") {
                in_row_ = false;
                read_header(kind_);
                return again;
            }
            ++innermost().item_count;
            push_level(name, nullptr, kind_);
            // A row's values lie on this line, so it is not read past yet.
            if (!in_row_) read_logical_line();
            return kind_;
        case token_end_object:
        case token_end_list: {
            value.clear();
            if (closing_name_.empty()) {
                name = innermost().name;
            } else {
                if (closing_name_ != innermost().name) log_error(Error_NestMismatch, "");
                name = closing_name_;
            }
            if (!line_done()) log_error(Error_UnexpectedCharacter, "");
            // Closing at the root removes nothing and reports the end of input.
            const int kind = pop_level() == status_ended ? token_end : kind_;
            read_logical_line();
            return kind;
        }
        case token_quoted_name:
            // A quoted name alone is not a token: its line is dropped.
            read_logical_line();
            return token_error;
        default:
            if (!in_row_) read_logical_line();
            return kind_;
    }
}

// In an object row the level's item_count indexes the names: with names "x\ty", suffixes "mm\tmm"
// and "p{}\t1\t2", the calls give x "1mm", y "2mm", then the end of p.
int deserializer_Datmat::row_token(string8& name, string8& value) {
    level& top = innermost();
    if (top.depth > 0 && top.kind == token_begin_object) {
        read_value(value);
        const auto i = static_cast<std::size_t>(top.item_count);
        if (i < item_names_.size()) {
            name = item_names_[i];
            if (i < row_suffixes_.size()) value += row_suffixes_[i];
            ++top.item_count;
            return token_value;
        }
        // Every row name is used: values beyond them are ignored.
        value.clear();
        name = top.name;
        in_row_ = false;
        pop_level();
        read_logical_line();
        return token_end_object;
    }
    if (top.depth > 0 && top.kind == token_begin_list) {
        // A list row ends at its line end; each value takes the first suffix.
        if (line_done()) {
            name = top.name;
            in_row_ = false;
            pop_level();
            read_logical_line();
            return token_end_list;
        }
        read_value(value);
        if (!row_suffixes_.empty()) value += row_suffixes_[0];
        ++top.item_count;
        return token_value;
    }
    // A row open at the root, or at a level that is neither object nor list, is dropped whole.
    log_error(Error_UnexpectedCharacter, "");
    in_row_ = false;
    read_logical_line();
    return token_error;
}

void deserializer_Datmat::read_header(int kind) {
    // Taken before the next line is read, which may change nothing of the levels but moves the
    // line count.
    const bool at_root = innermost().depth == 0;
    read_logical_line();
    if (kind != token_begin_object) {
        log_error(Error_UnknownTag, "");
        return;
    }
    // Honoured only as the first line of the file.
    if (!at_root || line_count_ > 2) return;
    format_ = "Datmat";
    syntax_.clear();
    encoding_.clear();
    push_level("%Datmat", nullptr, token_begin_object);
    const int header_depth = innermost().depth;
    string8 name, value;
    for (;;) {
        const int token = next_token(name, value);
        // The header's own closer pops its level, which ends the loop.
        if (token == token_end || innermost().depth < header_depth) return;
        if (token == token_value) {
            if (name == "syntax") syntax_ = value;
            if (name == "encoding") encoding_ = value;
            continue;
        }
        if (token == token_comment) continue;
        log_error(Error_BadSyntax, name);
        // After a token the header does not allow, one more token is read and dropped.
        next_token(name, value);
        if (innermost().depth < header_depth) return;
    }
}

int deserializer_Datmat::next_token(string8& name, string8& value) {
    name.clear();
    value.clear();
    kind_ = token_error;
    // The first line is read here rather than in the constructor, so set_input may still change
    // the stream before the first token.
    if (!started_) {
        started_ = true;
        read_logical_line();
    }
    for (;;) {
        if (in_row_) return row_token(name, value);
        if (!has_line_) return token_end;
        const int depth_before = innermost().depth;
        check_depth();
        if (!has_line_) return token_end;
        name.clear();
        value.clear();
        read_name_and_punctuation(name);
        // Discarding inside check_depth can have closed or opened levels; the token read after it
        // then no longer belongs where it stands.
        if (innermost().depth != depth_before) {
            // A discarded line closed a level: this token is lost as well.
            log_error(Error_NestMismatch, name);
            const bool lower = innermost().depth < depth_before;
            in_row_ = false;
            read_logical_line();
            // When a level was closed, the token that follows is dropped as well, within the same
            // nesting bound.
            if (lower && discard_nesting_ < max_discard_nesting) discard_token(true);
            name.clear();
            return token_error;
        }
        const int kind = finish_token(name, value);
        // again means the line was used internally: read the next one.
        if (kind != again) return kind;
        name.clear();
        value.clear();
    }
}

}  // namespace KZ
