#include "tracker/norvale_link.h"

#include "platform/clock.h"
#include "tracker/norvale_protocol.h"
#include "tracker/tracker3d_wait.h"

#include <algorithm>
#include <cstring>

namespace KZ::norvale {

int reply_buffer::append(const std::uint8_t* from, int count) {
    const int taken = std::clamp(count, 0, capacity - size_);
    if (taken > 0) {
        std::memcpy(bytes_.data() + size_, from, static_cast<std::size_t>(taken));
        size_ += taken;
    }
    return taken;
}

void reply_buffer::drop_first() {
    if (size_ == 0) return;
    std::memmove(bytes_.data(), bytes_.data() + 1, static_cast<std::size_t>(size_ - 1));
    --size_;
}

bool reply_buffer::starts_with_mark() const {
    return size_ > 0 && bytes_[0] == frame_mark;
}

int reply_buffer::frame_size() const {
    return size_ >= 2 ? bytes_[1] + 3 : -1;
}

namespace {

// Reads up to `wanted` bytes that are already waiting. Returns false on a port
// error; true otherwise, even when nothing was waiting. With nothing waiting it
// pauses one clock tick before the caller polls again, unless time is up.
bool read_waiting(reply_buffer& buffer, link_port& port, int wanted, const tracker3d_deadline& deadline) {
    const int waiting = port.bytes_waiting();
    if (waiting < 0) return false;
    if (waiting == 0 && !deadline.passed()) quarn::platform::sleepMs(1);
    if (waiting == 0 || wanted <= 0) return true;
    std::array<std::uint8_t, reply_buffer::capacity> chunk{};
    const int asked = std::min({wanted, waiting, reply_buffer::capacity});
    const int got = port.read(chunk.data(), asked);
    if (got < 0) return false;
    buffer.append(chunk.data(), std::min(got, asked));
    return true;
}

}  // namespace

bool receive_reply(reply_buffer& buffer, link_port& port, double timeout_seconds) {
    const tracker3d_deadline deadline(timeout_seconds);

    // The frame mark and the length byte; never more than four bytes, so a
    // short frame is not run into the next one.
    while (buffer.size() < 2) {
        if (!read_waiting(buffer, port, 4 - buffer.size(), deadline)) return false;
        if (buffer.size() < 2 && deadline.passed()) return false;
    }

    if (!buffer.starts_with_mark()) {
        for (;;) {
            buffer.drop_first();
            while (buffer.empty() && !deadline.passed()) {
                if (!read_waiting(buffer, port, 1, deadline)) return false;
            }
            if (buffer.starts_with_mark() || deadline.passed()) return false;
        }
    }

    const int whole = buffer.frame_size();
    while (buffer.size() < whole) {
        if (!read_waiting(buffer, port, whole - buffer.size(), deadline)) return false;
        if (buffer.size() < whole && deadline.passed()) return false;
    }
    return true;
}

}  // namespace KZ::norvale
