// Arbitrary device bytes through the Norvale receive step, the reply decoder and
// the frame assembly. The first two bytes choose the pending memory read and the
// marker ids; a read or write outside any buffer is a crash under the sanitizers.

#include "tests/tracker/norvale_memory_port.h"
#include "tracker/norvale_decoder.h"
#include "tracker/norvale_link.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    KZ::norvale::reply_decoder decoder;
    std::array<std::uint8_t, KZ::norvale::max_entries> ids;
    for (std::size_t e = 0; e < ids.size(); ++e) ids[e] = static_cast<std::uint8_t>(data[1] + e);
    decoder.frames.set_entry_ids(ids);
    decoder.frames.restart();

    std::vector<std::uint8_t> destination(data[0] % 81);
    decoder.expect_memory_block(destination.data(), static_cast<int>(destination.size()));

    quarn::test::NorvaleMemoryPort port;
    port.feed({data + 2, data + size});
    KZ::norvale::reply_buffer buffer;
    while (!port.incoming.empty()) {
        if (KZ::norvale::receive_reply(buffer, port, -1.0)) decoder.decode(buffer);
        decoder.frames.trim_queue(8);
        decoder.frames.advance();
    }
    return 0;
}
