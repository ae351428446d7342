#pragma once
// The abstract token reader that records read themselves from.
//
// Each next_token gives a kind, a name and a value, and keeps the stack of open
// elements, so a record can tell its own end from the end of a nested element.
// Malformed input never stops a reader: problems go into its error log (code, line,
// column, text) and reading goes on. Input that does not read whole is another
// matter: input that ends inside an open element or a value (a file cut short),
// or elements nested deeper than any record goes, is damage, which the reader
// names (damage()) so that no record takes what it read for the whole file.

#include "foundation/status.h"
#include "foundation/string8.h"
#include "foundation/string_list.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string_view>
#include <vector>

namespace KZ {

class serializable_base;

// Token kinds returned by next_token.
enum token_kind : int {
    token_error = 0,
    token_end = 1,           // end of input; name and value empty
    token_value = 2,         // a name and its value
    token_begin_object = 3,  // the level is already pushed
    token_end_object = 4,    // the level is already popped
    token_begin_list = 5,
    token_end_list = 6,
    token_quoted_name = 7,
    token_comment = 8,
};

// Error codes; error_name gives their names ("Error_None" ... "Error_BadSyntax").
enum deserializer_error : int {
    Error_None = 0,
    Warning_EmptyFile = 1,
    Error_Internal = 2,
    Error_FileReadError = 3,
    Error_UnexpectedCharacter = 4,
    Error_UnexpectedEOF = 5,
    Error_NestMismatch = 6,
    Error_UnknownTag = 7,
    Error_BadName = 8,
    Error_BadValue = 9,
    Error_BadSyntax = 10,
};

class deserializer {
public:
    struct level {
        int depth = 0;  // levels below it; equals its index in the stack
        string8 name;
        int item_count = 0;             // child elements begun inside it
        int kind = token_begin_object;  // 3 object, 5 list
        void* owner = nullptr;
    };

    struct error_record {
        int code = 0;
        int line = 0;    // 1-based number of the line being read
        int column = 0;  // 0-based byte offset in that line
        string8 text;
    };

    // Elements nested deeper than this make the input unreadable: no record comes
    // near it, and a reader that recurses per level stays within its stack.
    static constexpr int max_nesting = 256;

    explicit deserializer(std::istream* input);
    virtual ~deserializer();
    deserializer(const deserializer&) = delete;
    deserializer& operator=(const deserializer&) = delete;

    // Clears name and value and returns the next token's kind.
    virtual int next_token(string8& name, string8& value) = 0;
    // The same token with its name and value as views, valid until the next token
    // is read. A reader that can give them in place overrides this and saves the
    // two copies; here they are views of copies.
    virtual int next_token_view(std::string_view& name, std::string_view& value);

    // May be set after construction, before the first token.
    void set_input(std::istream* input) { input_ = input; }

    // Levels: a negative index counts from the innermost (-1) outwards.
    // depth: a negative index beyond the bottom gives the innermost depth; a
    // non-negative index is returned as it is.
    int depth(int index = -1) const;
    // Empty / false / 0 / null when the index is out of range.
    string8 level_name(int index = -1) const;
    bool is_list(int index = -1) const;
    int item_count(int index = -1) const;
    void* owner(int index = -1) const;
    // The n innermost level names, outermost first, equal names[0..n-1]; n <= 0 takes
    // the length of the null-terminated array.
    bool in_context(const char* const* names, int n = 0) const;

    // The error log.
    int error_count() const { return static_cast<int>(errors_.size()); }
    int error_code(int n) const;  // Error_Internal when there is no record n
    int error_line(int n) const;
    int error_column(int n) const;
    string8 error_text(int n) const;
    // Empty outside 0 to 10.
    static string8 error_name(int code);
    // Appends a record at the current line and column; returns the new count.
    int log_error(int code, const string8& text);
    void clear_errors() { errors_.clear(); }

    // Reads tokens until one is named `name` (true) or the input ends (false).
    bool skip_to_name(const string8& name);
    // Reads tokens until the innermost depth is below `d` (true) or the input ends.
    bool skip_to_depth(int d);
    // Lets `record` read itself: token_end_object on success, else logs
    // Error_BadSyntax and gives token_error.
    int read_object(serializable_base& record);
    // Takes the values of the current element whose names are entries of `list`,
    // replacing those entries. Returns the count taken, or minus the count of
    // values that matched no entry.
    int read_named_values(string_list& list);
    // Renames the process-wide error names from the current element.
    int load_error_names();

    void push_level(std::string_view name, void* owner, int kind);
    // okay, or status_ended (removing nothing) when only the root is left.
    status pop_level();

    // Why the input does not read whole ("input ends inside "name" at line 7"),
    // empty while nothing says so. Set once, when the reader meets it; past too
    // deep a nesting the reader gives only the end of input.
    const string8& damage() const { return damage_; }

    const string8& format() const { return format_; }
    const string8& syntax() const { return syntax_; }
    const string8& encoding() const { return encoding_; }
    int line_count() const { return line_count_; }

protected:
    // Reads one physical line into line_ (without its line end; CR, LF, CR LF and LF CR
    // each end one line; a byte-order mark is dropped anywhere; a NUL is logged and
    // skipped). Sets the position to the line start; returns the bytes read.
    std::size_t read_line();
    // The input is taken in blocks: these see the next byte (eof at the end) and
    // take it. A failing stream (a folder opened as a file, an I/O error) reads as
    // its end; input_failed then says so.
    int peek_byte();
    int take_byte();
    // A read has met the end of the input (or its failure).
    bool input_ended() const { return input_ended_; }
    // The stream failed rather than ended (or was never open), and no byte read from
    // it is left.
    bool input_failed() const;
    // Reads the next block; false when nothing more came.
    bool fill_block();
    // Takes the next line straight from the block, without a copy, when it is plain
    // ASCII with content and its whole line end lies in the block: `line` then
    // ends with that line end, given as one '\n'. It stays valid until the next
    // line is read. False (nothing taken) for any other line: read_line takes it.
    bool take_plain_line(std::string_view& line);
    // The same for the line from the position to the line end at block offset
    // `stop`, which the caller has read as read_line would: false (nothing taken)
    // when that is no line end or the byte after it, which may pair with it, is
    // not in the block.
    bool take_line_ending_at(std::size_t stop, std::string_view& line);

    // Notes that the input ended inside the innermost element (inside a value, a
    // tag or a comment of it): logged as Error_UnexpectedEOF, and the damage.
    void note_cut();
    // Whether the reader gives nothing more than the end of input.
    bool stopped() const { return stopped_; }

    // Appends a record at the current line and the given column.
    int log_error_at(int code, const string8& text, std::size_t column);
    // The length of the line being read, for the error log's column.
    virtual std::size_t line_length() const { return line_.size(); }

    level& innermost() { return levels_.back(); }
    const level& innermost() const { return levels_.back(); }
    const level* level_at(int index) const;

    std::istream* input_;
    std::unique_ptr<char[]> block_;  // allocated with the first read
    std::size_t block_position_ = 0;
    std::size_t block_end_ = 0;
    bool input_ended_ = false;
    string8 line_;
    std::size_t line_start_ = 0;
    std::size_t position_ = 0;
    std::vector<level> levels_;
    string8 format_;
    string8 syntax_;
    string8 encoding_;
    string8 class_name_;
    string8 version_;
    string8 date_;
    int line_count_ = 0;   // line ends read so far
    int line_number_ = 0;  // 1-based number of the line being read, for the error log
    std::vector<error_record> errors_;
    string8 damage_;
    bool stopped_ = false;
    string_list item_names_;
    // What next_token_view gives views of when a reader builds its tokens as copies.
    string8 token_name_;
    string8 token_value_;
};

}  // namespace KZ
