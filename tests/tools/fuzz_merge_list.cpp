// Feeds arbitrary bytes to pdfmerge's list reader and checks what it answers.
#include "tools/merge_list.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const quarn::tools::MergeList list = quarn::tools::readMergeList(text);
    // Either a fault and no file, or files and no fault.
    if (list.error.empty() == list.paths.empty()) __builtin_trap();
    for (const std::string& path : list.paths) {
        // A path is a non-empty part of one line: no line end, no NUL, and never
        // longer than the list.
        if (path.empty() || path.size() > size || path.find_first_of(std::string_view("\n\0", 2)) != std::string::npos)
            __builtin_trap();
    }
    return 0;
}
