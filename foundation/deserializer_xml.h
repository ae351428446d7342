#pragma once
// The record file reader. Besides what the writer produces it takes prologs,
// processing instructions, comments, attributes, empty elements, text spread over
// lines, any line-end convention and a byte-order mark.

#include "foundation/deserializer.h"

#include <cstddef>
#include <cstring>

namespace KZ {

class deserializer_XML : public deserializer {
public:
    explicit deserializer_XML(std::istream* input = nullptr);

    int next_token(string8& name, string8& value) override;

private:
    void skip_space();
    // Whether the current line holds `text` at the position (a string literal).
    template <std::size_t N>
    bool starts_with(const char (&text)[N]) const {
        return line_.size() - position_ >= N - 1 && std::memcmp(line_.data() + position_, text, N - 1) == 0;
    }
    template <std::size_t N>
    bool skip_past(const char (&text)[N]);
    bool read_name(string8& name);
    bool text_until(const char* end, string8& value);
    void decode_entities(string8& value);
    bool read_quoted(string8& value);
    bool line_holds_end_of(const string8& name) const;
    // Reads the text and the end tag of an element that closes on the line of its
    // start tag; false (nothing read) when it does not.
    bool closes_on_this_line(const string8& name, string8& value);
    int end_element(string8& name);
    int start_tag(string8& name, string8& value);

    bool in_content_ = true;
};

}  // namespace KZ
