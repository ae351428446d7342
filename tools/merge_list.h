#pragma once
// The list file pdfmerge reads: one PDF file a line, "<path>;all;include".
//
// The list is UTF-8 and its lines end in LF (a CR before the LF is dropped);
// empty lines are skipped. A line splits at its last two ";" into the path, the
// pages and the mode, so a path may hold ";" itself. Only every page ("all") of an
// included file ("include") is understood.

#include <string>
#include <string_view>
#include <vector>

namespace quarn::tools {

struct MergeList {
    std::vector<std::string> paths;  // in list order
    std::string error;               // the first bad line; empty when the list is good
};

MergeList readMergeList(std::string_view text);

}  // namespace quarn::tools
