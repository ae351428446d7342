#pragma once
// A link port over bytes in memory, for tests of the receive step and the decoder.

#include "tests/tracker/sim/norvale_sim.h"
#include "tracker/norvale_link.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace quarn::test {

class NorvaleMemoryPort : public KZ::norvale::link_port {
public:
    void feed(const std::vector<std::uint8_t>& bytes) { incoming.insert(incoming.end(), bytes.begin(), bytes.end()); }

    int bytes_waiting() override { return static_cast<int>(incoming.size()); }
    int read(std::uint8_t* into, int count) override {
        const int n = std::min(count, static_cast<int>(incoming.size()));
        std::copy(incoming.begin(), incoming.begin() + n, into);
        incoming.erase(incoming.begin(), incoming.begin() + n);
        return n;
    }
    int write(const std::uint8_t* data, int count) override {
        written.insert(written.end(), data, data + count);
        return count;
    }
    void purge() override { incoming.clear(); }

    std::deque<std::uint8_t> incoming;
    std::vector<std::uint8_t> written;
};

// A reply frame as the simulated Norvale builds it, as bytes.
inline std::vector<std::uint8_t> norvaleReply(std::uint8_t type, const std::vector<std::uint8_t>& payload) {
    const std::string frame = norvaleSimReply(type, payload);
    return {frame.begin(), frame.end()};
}

}  // namespace quarn::test
