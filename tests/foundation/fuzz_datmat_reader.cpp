// Feeds arbitrary bytes to the Datmat reader and reads every token.
#include "foundation/deserializer_datmat.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    KZ::deserializer_Datmat reader(&input);
    KZ::string8 name, value;
    // Each line yields at most one token per byte plus one per row name, so a
    // reader that goes past this bound has stopped making progress.
    const std::uint64_t bound = (static_cast<std::uint64_t>(size) + 2) * (size + 2) + 64;
    for (std::uint64_t i = 0; i < bound; ++i) {
        if (reader.next_token(name, value) == KZ::token_end) return 0;
        (void)reader.depth();
        (void)reader.level_name();
    }
    __builtin_trap();
}
