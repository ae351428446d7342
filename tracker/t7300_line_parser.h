#pragma once
// What one line from the 7300 tracker means. Marker lines ("*<slot> x y z status
// time"), tool lines ("<letter> x y z status ux uy uz vx vy vz") and frame-end
// lines ("__ <hex frame number>") each become one datum; any other line is
// unknown. Pure: the driver queues the datum and keeps the frame value.

#include "foundation/status.h"
#include "tracker/tracker3d_datum.h"

#include <string>
#include <string_view>

namespace KZ::t7300 {

// The error of a marker position as the device reports it, in m.
constexpr double marker_error = 0.0005;
// The error of a datum whose error the device does not report, in m.
constexpr double unknown_error = 1e15;
// The index of a datum that no line filled in.
constexpr int unset_index = 1000;

struct parsed_line {
    // okay for a marker or tool line (even a malformed one, whose datum is a
    // kind-0 failure), ended for a frame end, failure for an unknown line.
    KZ::status result = status_failure;
    bool has_datum = false;
    tracker3d_datum datum;
};

// frame_value is the number of the last frame-end line; every datum carries it,
// and a frame-end datum carries its own number (0 when unreadable).
parsed_line parse_line(std::string_view line, int frame_value);

// The datum status of a device status word: okay with 0x1000, warning with
// 0x800, else failure.
KZ::status device_status(std::uint32_t word);

// What the device tells of itself in its replies to the information query.
struct identification {
    std::string version;
    std::string model;
    std::string serial;
    std::string date;

    bool complete() const { return !version.empty() && !model.empty() && !serial.empty() && !date.empty(); }
};

// Takes the answer one reply line gives: the text after "version: ", "model: ",
// "array s.n.: " or "date: ", to the end of the line. A line without any of them
// changes nothing.
void read_identification_line(std::string_view line, identification& info);

}  // namespace KZ::t7300
