#pragma once
// Sensor frames of the Norvale and their assembly from the streamed replies.
//
// The device opens each frame with a frame-start reply and then sends, per
// sensor, one reading per marker entry. Readings may come late: a reading for
// the frame before is still placed there, and one for the frame before that
// only fills a gap. Complete frames wait in a queue until read_frame takes them.

#include "tracker/norvale_protocol.h"

#include <array>
#include <cstdint>
#include <deque>

namespace KZ::norvale {

// Reading statuses besides the device's own codes.
constexpr int reading_good = 0;
constexpr int reading_none = 0xF00;      // nothing received
constexpr int reading_not_seen = 0xF88;  // the marker was not seen
constexpr int reading_bad = 0xFFF;

struct reading {
    std::uint8_t marker_id = no_marker;
    std::uint8_t level = 0;
    int status = reading_none;
    float value;  // sensor coordinate; NaN unless status is good

    reading();
};

using entry_readings = std::array<reading, sensor_count>;

struct sensor_frame {
    int sequence = 0;
    int probe = 0;
    double time = 0.0;                                   // s since start
    std::array<entry_readings, max_entries> readings{};  // [entry][sensor]
};

class frame_assembler {
public:
    // A sensor that has sent nothing for this many frame starts has gone silent.
    static constexpr int silence_limit = 8;
    // Readings before this many frame starts are ignored while the device settles.
    static constexpr int settle_frames = 8;

    frame_assembler();

    // The hardware ids of the marker entries, copied into each fresh reading.
    void set_entry_ids(const std::array<std::uint8_t, max_entries>& ids);
    const std::array<std::uint8_t, max_entries>& entry_ids() const { return ids_; }

    // Back to the state before the first frame of a stream.
    void restart();

    void set_probe_byte(int probe) { probe_ = probe; }

    // Reply 0xC0: queues the assembling frame and begins the next.
    void frame_start(std::uint8_t sequence_plus_one);
    // Reply 0xC2 payload (without trailer). Returns true when at least one good
    // reading was stored.
    bool sensor_readings(const std::uint8_t* payload, int size);

    std::deque<sensor_frame>& queue() { return queue_; }
    const std::deque<sensor_frame>& queue() const { return queue_; }
    // Drops the oldest queued frames until at most `keep` remain; returns how many it dropped.
    int trim_queue(int keep);
    // Makes the oldest queued frame current; the current one becomes previous,
    // the previous one older. Does nothing with an empty queue.
    void advance();

    const sensor_frame& assembling() const { return assembling_; }
    const sensor_frame& current() const { return current_; }
    int frames_started() const { return frames_started_; }
    int silence(int sensor) const { return silence_[static_cast<std::size_t>(sensor)]; }
    bool any_sensor_silent() const;

private:
    void reset_readings(sensor_frame& frame) const;
    // Stores one reading in the frame its sequence names; true for a good one.
    bool place(int entry, int sensor, int sequence, const std::uint8_t* quad);

    std::array<std::uint8_t, max_entries> ids_;
    std::deque<sensor_frame> queue_;
    sensor_frame assembling_;
    sensor_frame current_;
    sensor_frame previous_;
    sensor_frame older_;
    int frames_started_ = 0;
    int current_sequence_ = 999;  // none yet
    int probe_ = 0;
    std::array<int, sensor_count> silence_{};
};

}  // namespace KZ::norvale
