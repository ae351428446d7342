// Feeds arbitrary bytes to the record reader: it must never crash, never loop, and
// hand out only valid UTF-8 whatever the input holds.

#include "foundation/deserializer_xml.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    KZ::deserializer_XML reader(&in);
    KZ::string8 name, value;
    // Every token but the last consumes at least one byte.
    for (std::size_t tokens = 0;; ++tokens) {
        if (tokens > size + 1) __builtin_trap();
        const int kind = reader.next_token(name, value);
        if (!name.is_valid() || !value.is_valid() || reader.depth() < 0) __builtin_trap();
        if (kind == KZ::token_end) break;
    }
    for (int i = 0; i < reader.error_count(); ++i)
        if (KZ::deserializer::error_name(reader.error_code(i)).empty()) __builtin_trap();
    return 0;
}
