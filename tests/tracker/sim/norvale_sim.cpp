/*
 * Simulates the Norvale byte protocol for driver tests. onBytesReceived cuts framed commands out
 * of the incoming bytes, and handle answers each one by its code. answer queues the reply frames
 * built by norvaleSimReply, cut into pieces when cutReplies is set. memory_ holds 255 pages of 480
 * bytes, shared by writes, reads and setInfoBlock. A start command queues frames spaced
 * framePeriodMs apart, whose readings frameReplies computes from the sensor model and the marker
 * positions.
 */
#include "tests/tracker/sim/norvale_sim.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quarn::test {

namespace {

constexpr std::uint8_t kMark = 0x5A;
constexpr std::uint8_t kEnd = 0xA5;
constexpr std::uint8_t kAck = 0x00;
constexpr std::uint8_t kTrailer = 0x7E;

// Writes the low size bytes of value, least significant first; for example, 0x0102 with size 2
// gives 02 01.
void putLittleEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

std::string norvaleSimReply(std::uint8_t type, const std::vector<std::uint8_t>& payload) {
    std::string frame;
    frame.push_back(static_cast<char>(kMark));
    // The length byte counts the type plus the payload, so an empty payload gives 01.
    frame.push_back(static_cast<char>(payload.size() + 1));
    frame.push_back(static_cast<char>(type));
    frame.append(payload.begin(), payload.end());
    frame.push_back(static_cast<char>(kTrailer));
    return frame;
}

// Every page starts as 0xFF bytes until it is written.
NorvaleSimProtocol::NorvaleSimProtocol() : memory_(kPages, std::vector<std::uint8_t>(kPageBytes, 0xFF)) {}

void NorvaleSimProtocol::setInfoBlock(int first, const Model& sensors, const std::string& serial, int year, int month,
                                      int day, std::uint8_t valid) {
    // The block is 352 bytes: the valid flag at 0, the serial at 4 (at most 12 bytes, the rest
    // zero), and the four sensors' nine doubles as raw little-endian bits from 16 to 303. A fixed
    // word follows at 304, then the year at 308, the month at 310 and the day at 311.
    std::vector<std::uint8_t> block(352, 0);
    block[0] = valid;
    block[2] = 1;
    std::memcpy(block.data() + 4, serial.data(), std::min<std::size_t>(serial.size(), 12));
    for (std::size_t k = 0; k < 4; ++k) {
        for (std::size_t i = 0; i < 9; ++i) {
            std::uint64_t bits;
            std::memcpy(&bits, &sensors[k][i], sizeof bits);
            putLittleEndian(block, 16 + 72 * k + 8 * i, bits, 8);
        }
    }
    putLittleEndian(block, 304, 0x08000001, 4);
    putLittleEndian(block, 308, static_cast<std::uint64_t>(year), 2);
    block[310] = static_cast<std::uint8_t>(month);
    block[311] = static_cast<std::uint8_t>(day);
    // The same block goes into both pages over their first 352 bytes; the remaining bytes of each
    // page keep their previous contents.
    for (int p = first; p <= first + 1; ++p)
        std::copy(block.begin(), block.end(), memory_[static_cast<std::size_t>(p)].begin());
}

void NorvaleSimProtocol::onBytesReceived(const std::string& bytes, SimReplies& replies) {
    input_.insert(input_.end(), bytes.begin(), bytes.end());
    for (;;) {
        const auto mark = std::find(input_.begin(), input_.end(), kMark);
        input_.erase(input_.begin(), mark);
        if (input_.size() < 2) return;
        // A command is a mark, a length n, n bytes and an end byte; 5A 02 80 01 A5 has whole = 5
        // and gives the command 80 01.
        const std::size_t whole = std::size_t{input_[1]} + 3;
        if (input_.size() < whole) return;
        if (input_[whole - 1] != kEnd) {
            input_.erase(input_.begin());  // not a command: look for the next mark
            continue;
        }
        const std::vector<std::uint8_t> command(input_.begin() + 2,
                                                input_.begin() + static_cast<std::ptrdiff_t>(whole - 1));
        input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(whole));
        // A zero-length command is consumed without an answer, so handle always sees at least the
        // code byte.
        if (!command.empty()) {
            commands.push_back(command);
            handle(command, replies);
        }
    }
}

void NorvaleSimProtocol::handle(const std::vector<std::uint8_t>& c, SimReplies& replies) {
    // Bytes beyond the end of the command read as zero, so a short command still picks a branch.
    const auto arg = [&](std::size_t i) { return i < c.size() ? c[i] : std::uint8_t{0}; };
    switch (c[0]) {
        case 0x80:
            if (arg(1) == 0x01) {
                answer(replies, norvaleSimReply(kAck, {}));
                streaming_ = true;
                // Each start queues one burst of framesPerStart frames; a later stop does not
                // remove frames already queued.
                stream(replies);
            } else {
                // Whether it streamed or not, a stop is acknowledged and reported.
                if (answersConnectionTest) {
                    answer(replies, norvaleSimReply(kAck, {}));
                    answer(replies, norvaleSimReply(0xCF, {0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6}));
                }
                streaming_ = false;
            }
            break;
        case 0x85:
            // The ids start after the code and two further bytes; a command shorter than three
            // bytes leaves the list empty.
            markerList.assign(c.begin() + std::min<std::ptrdiff_t>(3, static_cast<std::ptrdiff_t>(c.size())), c.end());
            answer(replies, norvaleSimReply(0x05, {}));
            break;
        case 0x91:
            // Only the low four bits are kept.
            channel = arg(1) & 0x0F;
            answer(replies, norvaleSimReply(0x11, {}));
            break;
        case 0x92:
            answer(replies, norvaleSimReply(0x12, {static_cast<std::uint8_t>(channel)}));
            break;
        case 0x93:
            answer(replies, norvaleSimReply(0x13, {}));
            // The noise reply follows 50 ms after the acknowledgement.
            answer(replies, norvaleSimReply(0xC3, {noise.begin(), noise.end()}), 50);
            break;
        case 0x86: {
            const int page = arg(1), chunk = arg(2), count = arg(3);
            // Data from the fourth byte is written at offset chunk * 80 only when it fits the
            // page. Chunk 5 with 80 bytes ends at 480 and is kept; chunk 6 is not. The write is
            // acknowledged either way.
            if (page < kPages && chunk * 80 + count <= kPageBytes && c.size() >= 4u + count)
                std::copy(c.begin() + 4, c.begin() + 4 + count,
                          memory_[static_cast<std::size_t>(page)].begin() + chunk * 80);
            answer(replies, norvaleSimReply(0x06, {}));
            break;
        }
        case 0x87: {
            const int page = arg(1), chunk = arg(2);
            // A block holds at most 80 bytes. The acknowledgement always goes out, but the C7
            // block only goes out when the range fits the page.
            int count = std::min<int>(arg(3), 80);
            answer(replies, norvaleSimReply(0x07, {}));
            if (page >= kPages || chunk * 80 + count > kPageBytes) break;
            if (strayReplyBeforeBlock) answer(replies, norvaleSimReply(0xCF, std::vector<std::uint8_t>(12, 0)), 2);
            // When shortened, the block's count byte reports the shortened count.
            if (shortBlockBytes >= 0) count = std::min(count, shortBlockBytes);
            std::vector<std::uint8_t> payload{static_cast<std::uint8_t>(chunk), static_cast<std::uint8_t>(count)};
            const auto& bytes = memory_[static_cast<std::size_t>(page)];
            payload.insert(payload.end(), bytes.begin() + chunk * 80, bytes.begin() + chunk * 80 + count);
            answer(replies, norvaleSimReply(0xC7, payload), 2);
            break;
        }
        default:
            answer(replies, norvaleSimReply(0x08, {}));
            break;
    }
}

void NorvaleSimProtocol::answer(SimReplies& replies, const std::string& bytes, int delayMs) const {
    if (!cutReplies) {
        replies.send(bytes, delayMs);
        return;
    }
    // An empty item carries the delay so the pieces still start late; the frame then goes out in
    // 3-byte pieces 5 ms apart.
    if (delayMs > 0) replies.send(std::string(), delayMs);
    replies.sendChunked(bytes, 3, 5);
}

void NorvaleSimProtocol::stream(SimReplies& replies) {
    // nextSequence_ keeps counting across starts, and each frame is due framePeriodMs after the
    // one before.
    for (int f = 0; f < framesPerStart; ++f) replies.send(frameReplies(nextSequence_++), framePeriodMs);
}

std::string NorvaleSimProtocol::frameReplies(int sequence) const {
    const auto seq = static_cast<std::uint8_t>(sequence & 0xFF);
    // The C0 reply carries the sequence plus one in a single byte, so sequence 255 gives 0.
    std::string bytes = norvaleSimReply(0xC0, {static_cast<std::uint8_t>(seq + 1)});
    if (probeByte >= 0) bytes += norvaleSimReply(0xC1, {static_cast<std::uint8_t>(probeByte)});
    for (int s = 0; s < 4; ++s) {
        if (s == silentSensor) continue;
        // Sensor s is addressed as the pair s / 2, s & 1 (sensor 3 is 1, 1), followed by the
        // sequence byte.
        std::vector<std::uint8_t> payload{static_cast<std::uint8_t>(s / 2), static_cast<std::uint8_t>(s & 1), seq};
        const Sensor& d = model[static_cast<std::size_t>(s)];
        const std::map<int, Point>& placed =
            ride.empty() ? markers : ride[static_cast<std::size_t>(sequence) % ride.size()];
        for (std::uint8_t id : markerList) {
            const auto where = placed.find(id);
            if (where == placed.end()) {
                // A marker that is in the list but not placed is reported as 80 80 80 00.
                payload.insert(payload.end(), {0x80, 0x80, 0x80, 0x00});
                continue;
            }
            const Point& p = where->second;
            // The reading is the ratio of two linear forms of the position, using the sensor's
            // first eight coefficients.
            const double r =
                (d[0] * p.x + d[1] * p.y + d[2] * p.z + d[3]) / (d[4] * p.x + d[5] * p.y + d[6] * p.z + d[7]);
            // The reading is scaled by 256, rounded, clamped to 0..0x7FFFFF and sent high byte
            // first, then the level byte. For example, r = 100.5 gives 25728, sent as 00 64 80.
            const long raw = std::clamp(std::lround(r * 256.0), 0L, 0x7FFFFFL);
            payload.insert(payload.end(),
                           {static_cast<std::uint8_t>(raw >> 16), static_cast<std::uint8_t>(raw >> 8),
                            static_cast<std::uint8_t>(raw), static_cast<std::uint8_t>(s == weakSensor ? 15 : 200)});
        }
        bytes += norvaleSimReply(0xC2, payload);
    }
    return bytes;
}

}  // namespace quarn::test
