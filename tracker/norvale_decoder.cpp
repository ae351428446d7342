/*
 * Decodes one buffered Norvale reply at a time. decode rejects frames of the wrong size, copies
 * the frame out, frees the buffer, and checks the payload length against needed_payload before
 * dispatch reads any byte. dispatch updates device_state, hands frame and sensor replies to the
 * frame_assembler, or copies memory blocks. A memory read is armed by expect_memory_block and ends
 * with end_memory_read.
 */
#include "tracker/norvale_decoder.h"

#include <algorithm>
#include <cstring>

namespace KZ::norvale {

namespace {

// Payload bytes each reply type needs before it can be read.
int needed_payload(std::uint8_t type) {
    // Unknown types need 0 bytes, so they pass the length check and reach dispatch's default case.
    switch (type) {
        case reply_channel:
        case reply_frame_start:
        case reply_probe_present:
            return 1;
        case reply_memory_block:
            return 2;
        case reply_sensor_readings:
            return 3;
        case reply_stop_report:
            // Six 16-bit stop report values take two bytes each.
            return 12;
        case reply_channel_levels:
            return channel_count;
        default:
            return 0;
    }
}

}  // namespace

KZ::status reply_decoder::decode(reply_buffer& buffer) {
    if (buffer.empty()) return status_okay;
    if (buffer.size() < 4 || !buffer.starts_with_mark() || buffer.size() != buffer.frame_size()) {
        buffer.clear();
        return status_failure;
    }
    // The buffer is free for the next reply as soon as this one is copied out.
    std::array<std::uint8_t, reply_buffer::capacity> frame{};
    const int size = buffer.size();
    std::memcpy(frame.data(), buffer.data(), static_cast<std::size_t>(size));
    buffer.clear();

    const std::uint8_t type = frame[2];
    // For example, frame[1] = 4 gives 3 payload bytes, enough for sensor readings. A length byte
    // of 0 gives -1, which fails even for types that need nothing.
    const int payload_size = frame[1] - 1;  // the trailer after it is not read
    if (payload_size < needed_payload(type)) return status_failure;
    return dispatch(type, frame.data() + 3, payload_size);
}

KZ::status reply_decoder::dispatch(std::uint8_t type, const std::uint8_t* payload, int size) {
    // Acknowledgements are checked before the switch, so any of them clears last_command.
    if (is_acknowledgement(type)) {
        state.last_command = -1;
        return status_okay;
    }
    switch (type) {
        case reply_channel:
            state.channel = payload[0];
            state.last_command = -1;
            break;
        case reply_frame_start:
            frames.frame_start(payload[0]);
            break;
        case reply_probe_present:
            state.probe_present = true;
            frames.set_probe_byte(payload[0]);
            break;
        case reply_sensor_readings:
            if (frames.sensor_readings(payload, size)) state.reading_received = true;
            break;
        case reply_channel_levels:
            std::copy(payload, payload + channel_count, state.levels.begin());
            state.levels_received = true;
            break;
        case reply_memory_block:
            take_memory_block(payload, size);
            break;
        case reply_stop_report:
            for (std::size_t i = 0; i < state.stop_report.size(); ++i)
                state.stop_report[i] = static_cast<std::uint16_t>(payload[2 * i] << 8 | payload[2 * i + 1]);
            state.stop_report_received = true;
            break;
        default:
            // The result carries the unknown type, for example 0x8000 + type.
            return static_cast<std::uint16_t>(status_failure + type);
    }
    return status_okay;
}

void reply_decoder::expect_memory_block(std::uint8_t* destination, int count) {
    memory_destination_ = destination;
    // A negative count is clamped to 0, and memory_received_ returns to -1 until a block arrives.
    memory_requested_ = std::max(count, 0);
    memory_received_ = -1;
}

void reply_decoder::end_memory_read() {
    memory_destination_ = nullptr;
    memory_requested_ = 0;
}

void reply_decoder::take_memory_block(const std::uint8_t* payload, int size) {
    if (memory_destination_ == nullptr) return;
    const int announced = payload[1];
    // The smallest of three limits: the announced length, the requested count and the bytes
    // present after the two header bytes. For example, 40 announced, 16 requested and size 30 copy
    // 16 bytes to the start of the destination.
    const int copied = std::min({announced, memory_requested_, size - 2});
    std::memcpy(memory_destination_, payload + 2, static_cast<std::size_t>(copied));
    memory_received_ = copied;
}

}  // namespace KZ::norvale
