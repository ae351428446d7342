/*
 * Builds sensor frames from Norvale replies. frame_start queues the frame being assembled and
 * begins the next one. sensor_readings places each entry's reading, by its sequence number, into
 * the frame being assembled or one of the two most recently queued frames. advance moves the
 * oldest queued frame into current_ and shifts current_ and previous_ back. Per-sensor silence
 * counters age with each frame and reset whenever that sensor reports.
 */
#include "tracker/norvale_frames.h"

#include <algorithm>
#include <limits>

namespace KZ::norvale {

// NaN marks a reading that holds no measurement.
reading::reading() : value(std::numeric_limits<float>::quiet_NaN()) {}

frame_assembler::frame_assembler() {
    ids_.fill(no_marker);
    restart();
}

void frame_assembler::set_entry_ids(const std::array<std::uint8_t, max_entries>& ids) {
    ids_ = ids;
}

void frame_assembler::restart() {
    queue_.clear();
    frames_started_ = 0;
    current_sequence_ = 999;
    probe_ = 0;
    silence_.fill(0);
    assembling_ = sensor_frame{};
    reset_readings(assembling_);
    current_ = assembling_;
    previous_ = assembling_;
    older_ = assembling_;
}

void frame_assembler::reset_readings(sensor_frame& frame) const {
    for (std::size_t e = 0; e < frame.readings.size(); ++e) {
        for (reading& r : frame.readings[e]) {
            r = reading{};
            r.marker_id = ids_[e];
        }
    }
}

void frame_assembler::frame_start(std::uint8_t sequence_plus_one) {
    queue_.push_back(assembling_);
    // The time counts started frames, so the first frame is at 0 s.
    assembling_.time = frames_started_ * frame_period_seconds;
    ++frames_started_;
    // The device sends the sequence plus one; subtracting and masking keeps it within 0..255, so 0
    // becomes 255.
    assembling_.sequence = (sequence_plus_one - 1) & 0xFF;
    current_sequence_ = assembling_.sequence;
    assembling_.probe = probe_;
    // Counters stop at silence_limit, which is the level any_sensor_silent tests.
    for (int& s : silence_) s = std::min(s + 1, silence_limit);
    reset_readings(assembling_);
}

bool frame_assembler::sensor_readings(const std::uint8_t* payload, int size) {
    if (size < 2) return false;
    // For example, payload bytes 3 and 1 give sensor 7.
    const int sensor = payload[0] * 2 + (payload[1] & 1);
    if (sensor >= sensor_count) return false;
    // Silence is reset before the settle check, so a sensor counts as heard even during settling
    // frames.
    silence_[static_cast<std::size_t>(sensor)] = 0;
    if (frames_started_ < settle_frames || size < 3) return false;

    const int sequence = payload[2];
    // Entries are 4-byte groups after the 3 header bytes; for example, size 14 gives 2 entries.
    const int entries = std::min(max_entries, (size - 3) / 4);
    bool received = false;
    for (int e = 0; e < entries; ++e) {
        // An entry whose id is 0 is skipped.
        if (ids_[static_cast<std::size_t>(e)] == 0) continue;
        const std::uint8_t* quad = payload + 3 + 4 * e;
        // The bytes 0x80 0x80 0x80 mark the entry not seen in the frame being assembled, whatever
        // the sequence.
        if (quad[0] == 0x80 && quad[1] == 0x80 && quad[2] == 0x80) {
            reading& r = assembling_.readings[static_cast<std::size_t>(e)][static_cast<std::size_t>(sensor)];
            r = reading{};
            r.marker_id = ids_[static_cast<std::size_t>(e)];
            r.status = reading_not_seen;
            continue;
        }
        // place is called first so every entry is placed; with || after received it would be
        // skipped once received is true.
        received = place(e, sensor, sequence, quad) || received;
    }
    return received;
}

bool frame_assembler::place(int entry, int sensor, int sequence, const std::uint8_t* quad) {
    const std::size_t e = static_cast<std::size_t>(entry);
    const std::size_t s = static_cast<std::size_t>(sensor);
    reading* target = nullptr;
    // The difference is taken mod 256: 0 is the frame being assembled, 255 the last queued frame,
    // and 254 the one before. For example, with current 1, sequence 255 gives 254.
    switch ((sequence - current_sequence_) & 0xFF) {
        case 0:
            target = &assembling_.readings[e][s];
            break;
        case 255:
            if (!queue_.empty()) target = &queue_.back().readings[e][s];
            break;
        case 254:
            // A reading two frames late only fills a gap.
            if (queue_.size() >= 2) {
                reading& candidate = queue_[queue_.size() - 2].readings[e][s];
                if (candidate.status >= reading_none) target = &candidate;
            }
            break;
        default:
            break;
    }
    if (target == nullptr) return false;

    if ((quad[0] & 0x80) == 0) {
        // A 24-bit big-endian value with 8 fractional bits; for example, 0x01 0x80 0x00 gives
        // 98304 / 256 = 384.0.
        const long raw = (long{quad[0]} << 16) | (long{quad[1]} << 8) | long{quad[2]};
        target->status = reading_good;
        target->value = static_cast<float>(raw / 256.0);
        target->level = quad[3];
        return true;
    }
    // 0x8080 means not seen, and zero in the low 12 bits means bad; any other code is kept as the
    // status.
    int status = quad[1] * 256 + quad[2];
    if (status == 0x8080)
        status = reading_not_seen;
    else if ((status & 0xFFF) == 0)
        status = reading_bad;
    target->status = status;
    target->value = std::numeric_limits<float>::quiet_NaN();
    target->level = 0;
    return false;
}

int frame_assembler::trim_queue(int keep) {
    int dropped = 0;
    // A negative keep counts as 0. The oldest frames are dropped first, and the count dropped is
    // returned.
    for (; static_cast<int>(queue_.size()) > std::max(keep, 0); ++dropped) queue_.pop_front();
    return dropped;
}

void frame_assembler::advance() {
    // With nothing queued, current_, previous_ and older_ stay as they are.
    if (queue_.empty()) return;
    older_ = previous_;
    previous_ = current_;
    current_ = queue_.front();
    queue_.pop_front();
}

bool frame_assembler::any_sensor_silent() const {
    return std::any_of(silence_.begin(), silence_.end(), [](int s) { return s >= silence_limit; });
}

}  // namespace KZ::norvale
