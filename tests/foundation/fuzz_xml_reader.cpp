// Feeds arbitrary bytes to the record reader: it must never crash, never loop, and
// hand out only valid UTF-8 whatever the input holds. The same bytes, made into a
// one-line value, must come back unchanged through the writer and the reader.

#include "foundation/deserializer_xml.h"
#include "foundation/serializer_xml.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

void read_arbitrary_bytes(const std::string& bytes) {
    std::istringstream in(bytes);
    KZ::deserializer_XML reader(&in);
    KZ::string8 name, value;
    // Every token but the last consumes at least one byte.
    for (std::size_t tokens = 0;; ++tokens) {
        if (tokens > bytes.size() + 1) __builtin_trap();
        const int kind = reader.next_token(name, value);
        if (!name.is_valid() || !value.is_valid() || reader.depth() < 0) __builtin_trap();
        if (kind == KZ::token_end) break;
    }
    for (int i = 0; i < reader.error_count(); ++i)
        if (KZ::deserializer::error_name(reader.error_code(i)).empty()) __builtin_trap();
}

// What a one-line value can hold: valid UTF-8 without line ends, NULs or marks.
KZ::string8 one_line_value(const std::string& bytes) {
    KZ::string8 value;
    const char* end = bytes.data() + bytes.size();
    for (const char* p = bytes.data(); p < end;) {
        const std::uint32_t cp = KZ::utf8_decode(p);
        p += std::min<std::ptrdiff_t>(KZ::utf8_sequence_length(p), end - p);
        if (cp != 0 && cp != '\r' && cp != '\n' && cp != 0xFEFF) value.append_code_point(static_cast<std::int32_t>(cp));
    }
    return value;
}

void round_trip(const std::string& bytes) {
    const KZ::string8 written = one_line_value(bytes);
    std::stringstream file;
    KZ::serializer_XML writer(&file);
    writer.begin_object("r");
    writer.value_string("v", written);
    writer.end_object();
    KZ::deserializer_XML reader(&file);
    KZ::string8 name, value;
    if (reader.next_token(name, value) != KZ::token_begin_object || name != "r") __builtin_trap();
    if (reader.next_token(name, value) != KZ::token_value || name != "v" || value != written) __builtin_trap();
    if (reader.next_token(name, value) != KZ::token_end_object || name != "r") __builtin_trap();
    if (reader.next_token(name, value) != KZ::token_end || reader.error_count() != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    read_arbitrary_bytes(bytes);
    round_trip(bytes);
    return 0;
}
