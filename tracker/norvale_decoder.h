#pragma once
// Applies one Norvale reply to what the host knows of the device: command
// acknowledgements, the radio channel, noise levels, the end-of-stop report,
// probe presence, memory blocks and the sensor frames being assembled.
//
// Every reply is checked against its own length before a payload byte is read,
// so no byte from the device can make the decoder reach outside the frame.

#include "foundation/status.h"
#include "tracker/norvale_frames.h"
#include "tracker/norvale_link.h"
#include "tracker/norvale_protocol.h"

#include <array>
#include <cstdint>

namespace KZ::norvale {

struct device_state {
    int last_command = -1;  // code of the last command not yet acknowledged
    int channel = 0;
    std::array<std::uint8_t, channel_count> levels{};
    bool levels_received = false;
    std::array<std::uint16_t, 6> stop_report{};
    bool stop_report_received = false;
    bool probe_present = false;
    bool reading_received = false;
};

class reply_decoder {
public:
    device_state state;
    frame_assembler frames;

    // Consumes the buffered reply. Nothing buffered: okay. A frame of the wrong
    // size or too short for its type: failure 0x8000. An unknown type: 0x8000 + type.
    KZ::status decode(reply_buffer& buffer);

    // Memory blocks are copied into `destination` (at most `count` bytes) until
    // end_memory_read; a block that arrives with no read pending is ignored.
    void expect_memory_block(std::uint8_t* destination, int count);
    void end_memory_read();
    // Bytes of the expected block that arrived, or -1 while none has.
    int memory_block_count() const { return memory_received_; }

private:
    KZ::status dispatch(std::uint8_t type, const std::uint8_t* payload, int size);
    void take_memory_block(const std::uint8_t* payload, int size);

    std::uint8_t* memory_destination_ = nullptr;
    int memory_requested_ = 0;
    int memory_received_ = -1;
};

}  // namespace KZ::norvale
