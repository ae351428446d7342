#pragma once
// The Norvale's framed byte protocol as it appears on the wire.
//
// Host to device: 5A n <n command bytes> A5; the first command byte is the code.
// Device to host: 5A n <type> <n-1 payload bytes> <trailer>, n + 3 bytes in all.

#include <cstdint>
#include <vector>

namespace KZ::norvale {

using bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t frame_mark = 0x5A;
constexpr std::uint8_t command_end = 0xA5;

// Geometry of the device: ten markers flashed in 4.6 ms LED slots, twelve slots
// to a frame, four line sensors reading every marker.
constexpr int max_entries = 10;
constexpr int sensor_count = 4;
constexpr int channel_count = 16;
constexpr double led_slot_seconds = 0.0046;
constexpr double frame_period_seconds = 0.0552;

// Hardware marker ids run 0..253; 254 marks an empty or disabled entry.
constexpr int max_marker_id = 253;
constexpr std::uint8_t no_marker = 254;

// Device memory: pages 0..254 of six 80-byte chunks.
constexpr int max_page = 254;
constexpr int chunks_per_page = 6;
constexpr int chunk_bytes = 80;
constexpr int page_bytes = chunks_per_page * chunk_bytes;

enum command_code : std::uint8_t {
    command_streaming = 0x80,
    command_marker_list = 0x85,
    command_write_memory = 0x86,
    command_read_memory = 0x87,
    command_set_channel = 0x91,
    command_get_channel = 0x92,
    command_noise_scan = 0x93,
};

enum reply_type : std::uint8_t {
    reply_channel = 0x12,
    reply_frame_start = 0xC0,
    reply_probe_present = 0xC1,
    reply_sensor_readings = 0xC2,
    reply_channel_levels = 0xC3,
    reply_memory_block = 0xC7,
    reply_stop_report = 0xCF,
};

// True for the reply types that acknowledge a command.
bool is_acknowledgement(std::uint8_t type);

// 5A n <body> A5. The body holds at most 255 bytes; callers build short commands only.
bytes command_frame(const bytes& body);

bytes stop_command();
bytes start_command();
// The LED slot time goes out in units of 100 us, rounded; at most max_entries ids.
bytes marker_list_command(double slot_seconds, const std::vector<std::uint8_t>& ids);
bytes get_channel_command();
bytes set_channel_command(int channel);
bytes noise_scan_command();
bytes read_memory_command(int page, int chunk, int count);
bytes write_memory_command(int page, int chunk, const std::uint8_t* data, int count);

}  // namespace KZ::norvale
