#pragma once
// The one interface through which both optical trackers are driven.
//
// Every operation that can fail reports a KZ::status through an out value and
// never throws: okay 0x1000 (read_frame adds the queued frame count in the low
// 12 bits), ended 0x2000 (not running, sensor silent, 7300 frame end), warning
// 0x4000, failure 0x8000 (+ code), and pending 0 (nothing new yet). Time-outs
// give pending, not failure. All calls come from the GUI thread.

#include "foundation/status.h"
#include "tracker/tracker3d_datum.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace KZ {

class tracked_body;

// Bit of a marker entry that marks the marker slot as disabled.
constexpr std::uint32_t marker_disabled_bit = 0x10000;

// Failure words of the drivers beyond the plain words of foundation/status.h.
constexpr std::uint16_t tracker_status_bad_argument = 0x8002;
constexpr std::uint16_t tracker_status_pod_errors = 0x8005;
constexpr std::uint16_t tracker_status_no_memory_block = 0x8008;
constexpr std::uint16_t tracker_status_pod_unclosed = 0x800A;
// The tracker's device went away; the driver has closed its port.
constexpr std::uint16_t tracker_status_device_gone = 0x800B;

// The failure word of a failed serial write (serial result n < 0): 0x8000 + -n.
std::uint16_t serial_failure_status(int serial_result);

// One diagnostic record of scan_markers: a marker datum plus, per sensor, its
// reading and its signal level in percent (-100 where nothing was measured).
struct tracker3d_scan_record {
    int marker_id = -1;
    int slot = -1;
    tracker3d_datum datum;
    std::vector<double> readings;
    std::vector<double> levels;
};
// Answers false to end the whole scan.
using tracker3d_scan_callback = std::function<bool(const tracker3d_scan_record&)>;

class tracker3d_base {
public:
    tracker3d_base();
    virtual ~tracker3d_base() = default;
    tracker3d_base(const tracker3d_base&) = delete;
    tracker3d_base& operator=(const tracker3d_base&) = delete;

    virtual bool is_connected() const = 0;
    virtual bool is_running() const;  // the running flag
    virtual int frames_available() = 0;
    virtual tracker3d_datum* marker_datum(int slot) = 0;
    virtual tracker3d_datum* body_datum(int slot) = 0;
    // Failure when not connected, okay when running, else ended.
    virtual KZ::status status() const;
    virtual void scan_markers(KZ::status& result, const tracker3d_scan_callback& callback, int count) = 0;
    virtual void read_info_block(KZ::status& result, int page) = 0;
    virtual void write_info_block(KZ::status& result, int page) = 0;
    // "COM<n>" (any case) opens port n; any other name scans the ports.
    virtual void open(KZ::status& result, const std::string& port_name, int frame_batch) = 0;
    virtual void close() = 0;
    // Puts a hardware id at a slot at or past the end, padding skipped slots;
    // -1 for an id out of the device's range.
    virtual int set_marker_id(int id, int slot) = 0;
    virtual int add_marker(int id);  // set_marker_id(id, marker count)
    virtual void enable_marker(int slot);
    virtual void disable_marker(int slot);
    // Attaches a body (not owned) at a slot, growing the list with nulls.
    virtual int set_body(tracked_body* body, int slot) = 0;
    virtual int add_body(tracked_body* body);  // set_body(body, body count)
    virtual void define_body(int slot) = 0;
    virtual void remove_body(int slot) = 0;
    // Base part: stop, disable and drop every marker, remove every body, reset().
    virtual void clear();
    // Base part: reset(), start mode = mode, running, start time = now; okay.
    virtual void start(KZ::status& result, int mode);
    // Base part: reset(), start mode 0, not running; okay.
    virtual void stop(KZ::status& result);
    // Waits up to `seconds` for a complete frame.
    virtual void read_frame(KZ::status& result, double seconds) = 0;
    // Purges the port and empties every receive buffer and queue.
    virtual int reset() = 0;
    // Asks the port whether the device is still there, without taking its bytes.
    // A device that went away closes the driver, as every call that finds it gone
    // does; the answer is then false.
    virtual bool check_connection() = 0;

    // Called once each time the driver closes because its device went away.
    std::function<void()> on_device_gone;

    // Slot of the first marker entry equal to id (a disabled marker is not found), or -1.
    int find_marker(std::uint32_t id) const;
    // reset(), then add_marker for each id in order; returns the marker count.
    int set_markers(int count, const int* ids);
    bool is_marker_enabled(int slot) const;
    int marker_count() const { return static_cast<int>(markers.size()); }
    int body_count() const { return static_cast<int>(bodies.size()); }

    std::string name;  // device name
    std::string version;
    std::string version2;
    std::string serial;
    std::string date;  // manufacturing date
    bool running = false;
    double start_time = 0.0;             // s on the tracker clock (tracker/tracker3d_wait.h)
    int frame_batch = 4;                 // frames kept queued
    int frames_dropped = 0;              // frames read_frame dropped unread to keep the batch
    int start_mode = 0;                  // 0 frames on request, else continuous
    std::vector<std::uint32_t> markers;  // hardware id, | marker_disabled_bit
    std::vector<tracked_body*> bodies;   // not owned
};

}  // namespace KZ
