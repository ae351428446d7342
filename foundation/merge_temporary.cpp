/*
 * Builds the mkstemp template for a merger's temporary file and recognises leftover files by name.
 * The template puts ".<name>.XXXXXX" in the target's own folder. is_merge_leftover checks that
 * shape from the end: ".pdf." in any letter case, then six letters or digits.
 */
#include "foundation/merge_temporary.h"

#include <algorithm>
#include <cctype>

namespace KZ {

namespace {

constexpr std::string_view unique_part = "XXXXXX";
constexpr std::string_view report_ending = ".pdf.";

bool is_letter_or_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // Casting to unsigned char keeps tolower defined for bytes above 127.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string merge_temporary_template(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    // Only '/' counts as a separator. Example: "reports/a.pdf" gives "reports/.a.pdf.XXXXXX";
    // "a.pdf" gives "./.a.pdf.XXXXXX".
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    return folder + "/." + name + "." + std::string(unique_part);
}

bool is_merge_leftover(std::string_view name) {
    // The hidden dot, at least one character of the report's name, its ending.
    const std::size_t shortest = 1 + 1 + report_ending.size() + unique_part.size();
    if (name.size() < shortest || name.front() != '.') return false;
    const std::string_view unique = name.substr(name.size() - unique_part.size());
    const std::string_view ending =
        name.substr(name.size() - unique_part.size() - report_ending.size(), report_ending.size());
    return same_ignoring_case(ending, report_ending) && std::all_of(unique.begin(), unique.end(), is_letter_or_digit);
}

}  // namespace KZ
