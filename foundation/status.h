#pragma once
// The 16-bit outcome word of every library, record and tracker operation.
//
// The high nibble carries the outcome, the low 12 bits a code. Success is tested by
// the okay bit alone (`s.is_okay()` or `s & status_okay`), never by equality, because
// an okay value may carry other bits.

#include <cstdint>
#include <iosfwd>

namespace KZ {

constexpr std::uint16_t status_pending = 0x0000;  // no outcome yet
constexpr std::uint16_t status_okay = 0x1000;     // done; the code bits are 0
constexpr std::uint16_t status_ended = 0x2000;    // nothing more to do
constexpr std::uint16_t status_warning = 0x4000;  // done with a remark; the code says which
constexpr std::uint16_t status_failure = 0x8000;  // not done; the code says why
constexpr std::uint16_t status_code_mask = 0x0FFF;

class status {
public:
    constexpr status() noexcept = default;
    constexpr status(std::uint16_t value) noexcept : value_(value) {}  // NOLINT: a status is a number

    constexpr operator std::uint16_t() const noexcept { return value_; }  // NOLINT
    constexpr std::uint16_t value() const noexcept { return value_; }
    constexpr std::uint16_t code() const noexcept { return value_ & status_code_mask; }

    constexpr bool is_okay() const noexcept { return (value_ & status_okay) != 0; }
    constexpr bool is_ended() const noexcept { return (value_ & status_ended) != 0; }
    constexpr bool is_warning() const noexcept { return (value_ & status_warning) != 0; }
    constexpr bool is_failure() const noexcept { return (value_ & status_failure) != 0; }
    constexpr bool is_pending() const noexcept { return value_ == status_pending; }

private:
    std::uint16_t value_ = status_pending;
};

// Prints "[okay]", "[ended]", "[warning <code>]", "[failure <code>]" or "[pending]",
// testing the bits in that order, without a line end.
std::ostream& operator<<(std::ostream& out, status s);

}  // namespace KZ
