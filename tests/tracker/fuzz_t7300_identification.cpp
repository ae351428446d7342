// Arbitrary text as the 7300's replies to the information query: each answer
// must be the rest of the last line that gave it, and a line without one of the
// keys must change nothing.

#include "tracker/t7300_line_parser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check_answer(std::string_view line, std::string_view key, const std::string& before, const std::string& after) {
    const std::size_t at = line.find(key);
    if (at == std::string_view::npos ? after != before : after != line.substr(at + key.size())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    KZ::t7300::identification info;
    // One line at a time, as the line reader hands them out.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        const KZ::t7300::identification before = info;
        KZ::t7300::read_identification_line(line, info);
        check_answer(line, "version: ", before.version, info.version);
        check_answer(line, "model: ", before.model, info.model);
        check_answer(line, "array s.n.: ", before.serial, info.serial);
        check_answer(line, "date: ", before.date, info.date);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return 0;
}
