#pragma once
// Cuts the byte stream of the 7300 tracker into lines ended by a line feed.
// Bytes are taken from the source (the tracker's serial port) only as far as the
// fixed line buffer has room; a buffer that fills up without a line feed is discarded and reported as
// a failed read, so line noise or a wrong rate can never stall the reading.

#include <array>
#include <string>

namespace KZ {
class serial_port;
}

namespace KZ::t7300 {

// Where the line reader takes its bytes from.
class byte_source {
public:
    virtual ~byte_source() = default;
    // Bytes ready to be read, or a negative serial result.
    virtual int bytes_waiting() = 0;
    // Up to `count` bytes into `into`: the number read, or a negative serial result.
    virtual int read(char* into, int count) = 0;
};

// The bytes of a tracker's serial port.
class serial_byte_source final : public byte_source {
public:
    explicit serial_byte_source(serial_port& port) : port_(port) {}
    int bytes_waiting() override;
    int read(char* into, int count) override;

private:
    serial_port& port_;
};

class line_reader {
public:
    static constexpr int buffer_size = 3200;
    // Unread bytes are moved to the front only while they are few (cheap) and
    // the room behind them has become short.
    static constexpr int compact_limit = 400;

    explicit line_reader(byte_source& source) : source_(source) {}

    // 1 with the next line in `line` (without its line feed; it may be empty),
    // 0 when no complete line has arrived yet, or a negative serial result:
    // the port failed, or the buffer filled without a line feed (serial_failed).
    int read_line(std::string& line);

    // Bytes received but not yet handed out as lines.
    int unread() const { return write_ - read_; }
    void clear();

private:
    int take_line(std::string& line);

    byte_source& source_;
    std::array<char, buffer_size> buffer_{};
    int read_ = 0;
    int write_ = 0;
};

}  // namespace KZ::t7300
