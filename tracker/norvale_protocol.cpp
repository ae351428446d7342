/*
 * Builds the host-to-device command frames and sorts reply type bytes. Each public builder hands a
 * body to command_frame, which wraps it as 5A n body A5. Builders with a variable payload first
 * join the leading code bytes and the payload in command_body. Integer arguments narrowed to a
 * byte keep only their low eight bits.
 */
#include "tracker/norvale_protocol.h"

#include <algorithm>
#include <cmath>

namespace KZ::norvale {

bool is_acknowledgement(std::uint8_t type) {
    // Acknowledging types are 0x00, 0x03 through 0x0A inclusive, 0x10, 0x11 and 0x13; 0x01, 0x02,
    // 0x0B to 0x0F and 0x12 (reply_channel) are not.
    return type == 0x00 || (type >= 0x03 && type <= 0x0A) || type == 0x10 || type == 0x11 || type == 0x13;
}

bytes command_frame(const bytes& body) {
    // A longer body is cut to 255 bytes so that n fits its one byte; the frame is then n + 3
    // bytes, e.g. the two-byte stop body gives 5A 02 80 00 A5.
    const std::size_t n = std::min<std::size_t>(body.size(), 255);
    bytes frame;
    frame.reserve(n + 3);
    frame.push_back(frame_mark);
    frame.push_back(static_cast<std::uint8_t>(n));
    frame.insert(frame.end(), body.begin(), body.begin() + static_cast<std::ptrdiff_t>(n));
    frame.push_back(command_end);
    return frame;
}

namespace {

// The command's leading bytes, then `count` payload bytes, built in one allocation
// (growing a vector made from a short list trips a false array-bounds warning of
// optimised builds).
bytes command_body(std::initializer_list<std::uint8_t> head, const std::uint8_t* payload, std::size_t count) {
    bytes body;
    body.reserve(head.size() + count);
    body.insert(body.end(), head.begin(), head.end());
    // With a zero count nothing is inserted, so the payload pointer may then be null.
    if (count > 0) body.insert(body.end(), payload, payload + count);
    return body;
}

}  // namespace

bytes stop_command() {
    return command_frame({command_streaming, 0x00});
}

bytes start_command() {
    return command_frame({command_streaming, 0x01});
}

bytes marker_list_command(double slot_seconds, const std::vector<std::uint8_t>& ids) {
    const std::size_t count = std::min<std::size_t>(ids.size(), max_entries);
    // The slot time goes out in 100 us units: 0.0046 s gives 46. Values outside 0..255 are
    // clamped, so 0.03 s (300) is sent as 255. Ids beyond max_entries are dropped, and the count
    // byte matches the ids actually sent.
    const long slot = std::lround(slot_seconds * 10000.0);
    return command_frame(command_body(
        {command_marker_list, static_cast<std::uint8_t>(std::clamp(slot, 0L, 255L)), static_cast<std::uint8_t>(count)},
        ids.data(), count));
}

bytes get_channel_command() {
    return command_frame({command_get_channel});
}

bytes set_channel_command(int channel) {
    // Only the low four bits are kept, one of 16 channels, so 17 is sent as 1.
    return command_frame({command_set_channel, static_cast<std::uint8_t>(channel & 0x0F)});
}

bytes noise_scan_command() {
    return command_frame({command_noise_scan});
}

bytes read_memory_command(int page, int chunk, int count) {
    return command_frame({command_read_memory, static_cast<std::uint8_t>(page), static_cast<std::uint8_t>(chunk),
                          static_cast<std::uint8_t>(count)});
}

bytes write_memory_command(int page, int chunk, const std::uint8_t* data, int count) {
    // The payload length is count, floored at zero; the caller is expected to have checked page,
    // chunk and count.
    return command_frame(command_body({command_write_memory, static_cast<std::uint8_t>(page),
                                       static_cast<std::uint8_t>(chunk), static_cast<std::uint8_t>(count)},
                                      data, static_cast<std::size_t>(std::max(count, 0))));
}

}  // namespace KZ::norvale
