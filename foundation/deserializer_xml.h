#pragma once
// The record file reader. Besides what the writer produces it takes prologs,
// processing instructions, comments, attributes, empty elements, text spread over
// lines, any line-end convention and a byte-order mark.

#include "foundation/deserializer.h"

#include <cstddef>
#include <cstring>
#include <string_view>

namespace KZ {

class deserializer_XML : public deserializer {
public:
    explicit deserializer_XML(std::istream* input = nullptr);

    // Copies of what next_token_view gives.
    int next_token(string8& name, string8& value) override;
    // The name and value of a "<name>text</name>" line, the name of a "<name>" line
    // and of an end tag are views into the line read; other tokens (decoded, spread
    // over lines, in attributes) are built in the reader.
    int next_token_view(std::string_view& name, std::string_view& value) override;

protected:
    std::size_t line_length() const override { return line_view_.size(); }

private:
    // Makes sure the position is inside a line with content, reading on as needed;
    // false at the end of the input.
    bool next_line();
    bool at_line_end() const { return position_ >= line_view_.size(); }
    const char* here() const { return line_view_.data() + position_; }
    // Moves past the UTF-8 sequence at the position (never past the line end).
    void advance();
    // The line is read no further (the end of the input).
    void drop_line();
    void skip_space();
    // Whether the current line holds `text` at the position (a string literal).
    template <std::size_t N>
    bool starts_with(const char (&text)[N]) const {
        return line_view_.size() - position_ >= N - 1 && std::memcmp(here(), text, N - 1) == 0;
    }
    template <std::size_t N>
    bool skip_past(const char (&text)[N]);
    // The name after any space at the position, as a view into the line (empty when
    // there is none); the position moves past it.
    std::string_view read_name();
    // The same, copied into `name`; false when there is none.
    bool read_name(string8& name);
    bool text_until(const char* end, string8& value);
    void decode_entities(string8& value);
    bool read_quoted(string8& value);
    bool line_holds_end_of(const string8& name) const;
    // Reads the text and the end tag of an element that closes on the line of its
    // start tag; false (nothing read) when it does not.
    bool closes_on_this_line(const string8& name, string8& value);
    // At a '<': the whole "<name>text</name>" of a value of printable ASCII
    // without entities, or a "<name>" with nothing after it on its line, the two
    // forms nearly every line of a record has, taken in one pass with the token's
    // kind. False (nothing read) for any other form, which start_tag takes.
    bool plain_tag(std::string_view& name, std::string_view& value, int& kind);
    // At the start of a line: a whole line that holds, after its indentation, one
    // such element, the end tag of the innermost element or a comment, taken with
    // its token straight from the input block. False (nothing read) for any other
    // line.
    bool plain_line(std::string_view& name, std::string_view& value, int& kind);
    // Counts an element in its parent, and enters it when it holds others.
    void enter(std::string_view name, int kind);
    // The kind of the token that ends the innermost element.
    int end_kind() const { return innermost().kind == token_begin_list ? token_end_list : token_end_object; }
    int end_element(string8& name);
    // At a "</": the end of the innermost element.
    int end_tag(std::string_view& name, std::string_view& value);
    int start_tag(string8& name, string8& value);
    // The next token in any form, read at the position.
    int any_token(std::string_view& name, std::string_view& value);
    // The end of the input: damage when an element or a tag is still open.
    int input_end(std::string_view& name, std::string_view& value);
    // Gives the texts built in the reader as the token's views.
    int built_token(int kind, std::string_view& name, std::string_view& value) const;

    bool in_content_ = true;
    // The line being read, with its line end given as '\n': straight from the input
    // block where the line allows it, else the copy in line_.
    std::string_view line_view_;
    // How many bytes from the line's start may be loaded: the line, and the rest of
    // the input block when the line lies in it.
    std::size_t readable_ = 0;
    // A token's name and value where they cannot be views into the line: decoded,
    // spread over lines, or an end tag's name once its level is gone.
    string8 name_text_;
    string8 value_text_;
};

}  // namespace KZ
