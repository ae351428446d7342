#pragma once
// The reader of Datmat, the indented line-oriented text of tracked-body description
// files. It delivers the same token kinds as the XML reader; the format is read,
// never written.
//
// Each line names one value ("name:" TAB value), opens or closes an object
// ("name{" / "}name") or a list ("name[" / "]name"), or carries a row of values
// ("name{}" or "name[]" followed by TAB-separated values). A line starts with one
// depth mark ("|", optionally followed by blanks) per open level; a line that
// starts with TAB continues the line before it. "::" lines name the values of the
// rows that follow, "**" lines give suffixes appended to them, "%:" lines are
// comments, and a "%Datmat{" block on the first line is the file's header.
//
// Malformed lines never stop the reader: each problem goes into the error log and
// reading goes on.

#include "foundation/deserializer.h"

namespace KZ {

class deserializer_Datmat : public deserializer {
public:
    explicit deserializer_Datmat(std::istream* input = nullptr);

    int next_token(string8& name, string8& value) override;

private:
    // Reads the next logical line (physical lines joined where the following one
    // starts with TAB) into the line buffer with one LF appended; false at the end.
    bool read_logical_line();
    // At the LF (or past the end) of the current line.
    bool line_done() const;
    void read_name(string8& name);
    // Counts the depth marks and compares them with the innermost level; a line
    // with too many marks loses its own token (and everything nested in it).
    void check_depth();
    // The name and the punctuation after it; sets and returns the kind.
    int read_name_and_punctuation(string8& name);
    // Acts on the kind just read; returns the token's kind, or `again` when the
    // line was handled internally (row names, row suffixes, the header).
    int finish_token(string8& name, string8& value);
    // The next value of a row line.
    int row_token(string8& name, string8& value);
    // Characters up to TAB or the line end, consuming that character.
    void read_value(string8& value);
    void read_row(string_list& list);
    void read_header(int kind);
    // Reads one token and everything nested in it, and drops them.
    void discard_token(bool with_depth_check);

    static constexpr int again = -1;

    int kind_ = token_error;
    bool in_row_ = false;
    string_list row_suffixes_;
    string8 closing_name_;  // the name after "}" or "]"
    bool started_ = false;
    bool has_line_ = false;
    int discard_nesting_ = 0;
};

}  // namespace KZ
