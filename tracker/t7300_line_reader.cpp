/*
 * Keeps received bytes in a fixed buffer between the read_ and write_ indices. Each read_line call
 * first compacts the buffer when needed, then pulls at most as many bytes as fit, then hands out
 * at most one line. Further lines stay buffered for the following calls. serial_byte_source adapts
 * the tracker's serial_port to byte_source.
 */
#include "tracker/t7300_line_reader.h"

#include "tracker/serial_port.h"

#include <algorithm>
#include <cstring>

namespace KZ::t7300 {

int serial_byte_source::bytes_waiting() {
    return port_.bytes_waiting();
}

int serial_byte_source::read(char* into, int count) {
    return port_.read(count, into, 0);
}

void line_reader::clear() {
    read_ = 0;
    write_ = 0;
}

int line_reader::take_line(std::string& line) {
    const char* start = buffer_.data() + read_;
    const void* feed = std::memchr(start, '\n', static_cast<std::size_t>(unread()));
    if (feed == nullptr) return 0;
    const int length = static_cast<int>(static_cast<const char*>(feed) - start);
    line.assign(start, static_cast<std::size_t>(length));
    // The line feed is consumed too, without being copied.
    read_ += length + 1;
    return 1;
}

int line_reader::read_line(std::string& line) {
    // Example: write_ 2900 and read_ 2700 leave room 300 (< 400) and 200 unread bytes (<= 400).
    // Those 200 bytes move to the front, giving write_ 200 and read_ 0.
    if (buffer_size - write_ < compact_limit && unread() <= compact_limit) {
        std::memmove(buffer_.data(), buffer_.data() + read_, static_cast<std::size_t>(unread()));
        write_ -= read_;
        read_ = 0;
    }
    const int waiting = source_.bytes_waiting();
    if (waiting < 0) return waiting;
    const int room = buffer_size - write_;
    if (waiting > 0 && room > 0) {
        const int got = source_.read(buffer_.data() + write_, std::min(room, waiting));
        if (got < 0) return got;
        write_ += got;
    }
    if (take_line(line) == 1) return 1;
    // A full buffer with no line feed can never yield a line, so it is discarded.
    if (write_ == buffer_size) {
        clear();
        return serial_failed;
    }
    return 0;
}

}  // namespace KZ::t7300
