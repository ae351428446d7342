/*
 * Parses a merge list into its PDF paths, in order. Each non-empty line is split at its last two
 * semicolons, and it is accepted only when it ends in ";all;include" and its path holds no NUL
 * byte. The first line that fails stops parsing and sets the error, and no paths are returned with
 * it. A list with no path at all is also an error.
 */
#include "tools/merge_list.h"

namespace quarn::tools {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// The path of one list line, or empty when the line is not "<path>;all;include".
std::string_view pathOf(std::string_view line) {
    const std::size_t modeStart = line.rfind(';');
    // A ';' at position 0 leaves no room for the pages field, and modeStart - 1 would wrap around.
    if (modeStart == std::string_view::npos || modeStart == 0) return {};
    const std::size_t pagesStart = line.rfind(';', modeStart - 1);
    if (pagesStart == std::string_view::npos) return {};
    if (line.substr(modeStart + 1) != "include") return {};
    if (line.substr(pagesStart + 1, modeStart - pagesStart - 1) != "all") return {};
    // For example, "a;b.pdf;all;include" has modeStart 11 and pagesStart 7, which gives the path
    // "a;b.pdf".
    const std::string_view path = line.substr(0, pagesStart);
    // A file name can hold no NUL byte: the path would name another file.
    if (path.find('\0') != std::string_view::npos) return {};
    return path;
}

}  // namespace

MergeList readMergeList(std::string_view text) {
    MergeList list;
    // A byte order mark is dropped only at the very start of the text.
    if (text.substr(0, byteOrderMark.size()) == byteOrderMark) text.remove_prefix(byteOrderMark.size());
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t lineEnd = text.find('\n');
        std::string_view line = text.substr(0, lineEnd);
        // A last line with no newline consumes the rest of the text.
        text.remove_prefix(lineEnd == std::string_view::npos ? text.size() : lineEnd + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const std::string_view path = pathOf(line);
        if (path.empty()) {
            list.error = "line " + std::to_string(lineNumber) +
                         " is not \"<PDF file>;all;include\": " + std::string(line.substr(0, line.find('\0')));
            list.paths.clear();
            return list;
        }
        list.paths.emplace_back(path);
    }
    if (list.paths.empty()) list.error = "the list names no PDF file";
    return list;
}

}  // namespace quarn::tools
