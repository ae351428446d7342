/*
 * Extends a vector of string8 with index-based helpers that return the new count as an int. It
 * also adds a builder that splits text into lines.
 */
#include "foundation/string_list.h"

#include <algorithm>

namespace KZ {

string_list::string_list(std::size_t room) {
    reserve(room);
}

string_list::string_list(const char* const* texts) {
    assign(texts);
}

void string_list::assign(const char* const* texts) {
    clear();
    for (; texts != nullptr && *texts != nullptr; ++texts) emplace_back(*texts);
}

void string_list::assign(const string_list& other) {
    // Guarding self-assignment keeps the range assign from reading elements it is replacing.
    if (this != &other) std::vector<string8>::assign(other.begin(), other.end());
}

int string_list::push_back(const string8& text) {
    std::vector<string8>::push_back(text);
    return count();
}

int string_list::append(const string_list& other) {
    const string_list copy = other;  // `other` may be this list
    std::vector<string8>::insert(end(), copy.begin(), copy.end());
    return count();
}

void string_list::insert(int index, const string8& text) {
    // Example: in a list of 3, index 7 becomes 3 and appends, and index -2 becomes 0.
    const int at = std::clamp(index, 0, count());
    std::vector<string8>::insert(begin() + at, text);
}

int string_list::index_of(const string8& text) const {
    const auto found = std::find(begin(), end(), text);
    return found == end() ? -1 : static_cast<int>(found - begin());
}

int string_list::add_lines(const string8& text) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') continue;
        emplace_back(text.substr(start, i - start));
        // Example: "a\r\nb\n" gives "a" then "b". The LF after a CR is skipped so that the pair
        // ends only one line.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Text after the last line end becomes a final entry; a trailing line end leaves nothing here.
    if (start < text.size()) emplace_back(text.substr(start));
    return count();
}

}  // namespace KZ
