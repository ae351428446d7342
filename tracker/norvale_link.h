#pragma once
// The byte link to a Norvale: the port the driver talks through, the buffer that
// gathers one reply frame, and the receive step that fills it.
//
// Partial frames survive between receive calls, so a caller can poll with short
// time-outs and still assemble replies that arrive in pieces.

#include <array>
#include <cstdint>

namespace KZ::norvale {

// What the driver needs of a serial port. Results follow the serial layer: a
// negative number is an error, otherwise a byte count.
class link_port {
public:
    virtual ~link_port() = default;
    virtual int bytes_waiting() = 0;
    virtual int read(std::uint8_t* into, int count) = 0;
    virtual int write(const std::uint8_t* data, int count) = 0;
    virtual void purge() = 0;
};

// One reply frame as it arrives: 5A n type payload[n-1] trailer.
class reply_buffer {
public:
    static constexpr int capacity = 258;  // the longest frame: n = 255

    void clear() { size_ = 0; }
    bool empty() const { return size_ == 0; }
    int size() const { return size_; }
    const std::uint8_t* data() const { return bytes_.data(); }
    std::uint8_t operator[](int i) const { return bytes_[static_cast<std::size_t>(i)]; }

    // Appends what fits; returns how many bytes were taken.
    int append(const std::uint8_t* from, int count);
    // Removes the first byte and shifts the rest down.
    void drop_first();

    bool starts_with_mark() const;
    // The frame length n + 3, or -1 while the length byte has not arrived.
    int frame_size() const;

private:
    std::array<std::uint8_t, capacity> bytes_{};
    int size_ = 0;
};

// Moves bytes from the port into the buffer until one frame is whole or the
// time-out (seconds) passes. Garbage before the frame mark is dropped byte by
// byte; a call that had to resynchronise reports no frame, and the next call
// continues from the mark. Returns true when a whole frame is buffered.
bool receive_reply(reply_buffer& buffer, link_port& port, double timeout_seconds);

}  // namespace KZ::norvale
