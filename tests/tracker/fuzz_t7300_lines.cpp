// Arbitrary text to the 7300 line parser: every line must parse without a fault,
// and what it gives must be one of the shapes the driver relies on.

#include "tracker/t7300_line_parser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    int frame_value = 0;
    // One line at a time, as the line reader hands them out.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        const KZ::t7300::parsed_line parsed = KZ::t7300::parse_line(line, frame_value);
        if (parsed.result.is_ended()) {
            // Only a frame end ends a frame, and it always comes with its datum.
            if (!parsed.has_datum || parsed.datum.index != KZ::datum_frame_end_index) std::abort();
            frame_value = parsed.datum.frame;
        } else if (parsed.has_datum && parsed.datum.index == KZ::datum_frame_end_index &&
                   parsed.datum.status == KZ::status_ended) {
            std::abort();  // a datum the driver would take for a frame end
        }
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return 0;
}
