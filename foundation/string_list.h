#pragma once
// A list of byte strings: names and tables of the record reader and writer.

#include "foundation/string8.h"

#include <cstddef>
#include <vector>

namespace KZ {

class string_list : public std::vector<string8> {
public:
    string_list() : string_list(10) {}
    explicit string_list(std::size_t room);
    // From a null-terminated array of C texts.
    explicit string_list(const char* const* texts);
    string_list(const string_list&) = default;
    string_list(string_list&&) noexcept = default;
    string_list& operator=(const string_list&) = default;
    string_list& operator=(string_list&&) noexcept = default;

    using std::vector<string8>::assign;
    using std::vector<string8>::insert;
    void assign(const char* const* texts);
    void assign(const string_list& other);

    // Each returns the new count.
    int push_back(const string8& text);
    int append(const string_list& other);
    // Before `index`; an index at or past the end appends (a negative one inserts first).
    void insert(int index, const string8& text);
    // The first entry equal to `text`, or -1.
    int index_of(const string8& text) const;
    // Appends the lines of `text`: a line ends at CR, LF or CR LF (so LF CR ends one
    // line and then an empty one); a line end at the very end adds no empty entry.
    int add_lines(const string8& text);

    int count() const { return static_cast<int>(size()); }
};

}  // namespace KZ
