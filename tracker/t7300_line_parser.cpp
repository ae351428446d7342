/*
 * Turns one line of 7300 output into a datum and reads the device's identification replies.
 * parse_line chooses the line kind by its first character, starts from a failure datum stamped
 * with the frame value, and lets the kind's parser overwrite it. A marker parser writes nothing
 * unless every field reads. A tool parser keeps whatever its letter and axes give. All numbers go
 * through line_scanner, and positions are converted from millimetres to metres.
 */
#include "tracker/t7300_line_parser.h"

#include "tracker/t7300_scanner.h"

namespace KZ::t7300 {

namespace {

constexpr double metres_per_millimetre = 0.001;

// Defaults for every field a line may leave unset. A malformed marker line comes back exactly like
// this: kind 0, failure, unset_index.
tracker3d_datum starting_datum(int frame_value) {
    tracker3d_datum datum;
    datum.status = status_failure;
    datum.kind = 0;
    datum.index = unset_index;
    datum.frame = frame_value;
    datum.time = 0.0;
    datum.error = unknown_error;
    return datum;
}

// Reads x, y, z (mm) into a position in metres.
bool read_millimetres(line_scanner& in, XYZ::vector3& position) {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    if (!in.real(x) || !in.real(y) || !in.real(z)) return false;
    position = XYZ::vector3(x, y, z) * metres_per_millimetre;
    return true;
}

// Counts the conversions that succeed, stopping at the first that fails, as
// the C scan functions do.
int read_vector_fields(line_scanner& in, XYZ::vector3& target) {
    if (!in.real(target.x)) return 0;
    if (!in.real(target.y)) return 1;
    if (!in.real(target.z)) return 2;
    return 3;
}

// Example: "*3 10 20 30 1000 0.5" gives slot 3, position (0.010, 0.020, 0.030) m, time 0.5 and,
// from word 0x1000, status okay.
void parse_marker(std::string_view line, tracker3d_datum& datum) {
    line_scanner in(line);
    int slot = 0;
    XYZ::vector3 position;
    std::uint32_t word = 0;
    double time = 0.0;
    if (!in.literal('*') || !in.integer(slot) || !read_millimetres(in, position) || !in.hex(word) || !in.real(time))
        return;
    datum.kind = datum_marker;
    datum.index = slot;
    datum.position = position;
    datum.time = time;
    datum.error = marker_error;
    datum.status = device_status(word);
}

void parse_tool(std::string_view line, tracker3d_datum& datum) {
    line_scanner in(line);
    char letter = 0;
    // No white space is skipped, and parse_line only comes here for 'A'..'Z', so the index is
    // 0..25. It is set even when the rest of the line fails.
    in.character(letter);
    datum.index = letter - 'A';

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    std::uint32_t word = 0;
    if (!in.real(x) || !in.real(y) || !in.real(z) || !in.hex(word)) return;
    XYZ::vector3 u = XYZ::invalidDirection;
    XYZ::vector3 v = XYZ::invalidDirection;
    // The line needs at least the first axis component to count as a tool pose.
    const int u_fields = read_vector_fields(in, u);
    if (u_fields == 0) return;
    // v is read only after all three u components were read; otherwise v stays invalid and the
    // datum stays a tool axis.
    if (u_fields == 3) read_vector_fields(in, v);

    u.normalize();
    v.normalize();
    datum.kind = datum_tool_axis;
    datum.position = XYZ::vector3(x, y, z) * metres_per_millimetre;
    datum.u = u;
    datum.v = v;
    // A full pose needs a valid v; the normal completes the frame as the unit cross product of u
    // and v.
    if (v.isValid()) {
        datum.kind = datum_tool_pose;
        datum.normal = XYZ::unitCross(u, v);
    }
    datum.status = device_status(word);
}

int parse_frame_end(std::string_view line) {
    line_scanner in(line);
    std::uint32_t value = 0;
    // Example: "__ 1F" gives 31. The two underscores must be adjacent; the hex number may follow
    // white space. An unreadable number gives 0.
    if (!in.literal('_') || !in.literal('_') || !in.hex(value)) return 0;
    return static_cast<int>(value);
}

}  // namespace

// 0x1000 is tested first, so 0x1800 gives okay, 0x0800 warning and 0 failure.
KZ::status device_status(std::uint32_t word) {
    if (word & 0x1000) return status_okay;
    if (word & 0x800) return status_warning;
    return status_failure;
}

parsed_line parse_line(std::string_view line, int frame_value) {
    parsed_line parsed;
    if (line.empty()) return parsed;
    const char first = line.front();
    if (first == '*') {
        parsed.datum = starting_datum(frame_value);
        parse_marker(line, parsed.datum);
        // Okay only means the line was a marker line; the datum's own status tells whether its
        // fields were read.
        parsed.result = status_okay;
    } else if (first >= 'A' && first <= 'Z') {
        parsed.datum = starting_datum(frame_value);
        parse_tool(line, parsed.datum);
        parsed.result = status_okay;
    } else if (first == '_') {
        const int value = parse_frame_end(line);
        // A frame-end datum carries its own number, not the previous frame value.
        parsed.datum = starting_datum(value);
        parsed.datum.index = datum_frame_end_index;
        parsed.datum.status = status_ended;
        parsed.result = status_ended;
    } else {
        return parsed;
    }
    parsed.has_datum = true;
    return parsed;
}

namespace {

// Only the first occurrence of the key counts. The value runs to the end of the line, with any
// trailing characters the line kept.
void take_value_after(std::string_view line, std::string_view key, std::string& value) {
    const std::size_t at = line.find(key);
    if (at != std::string_view::npos) value.assign(line.substr(at + key.size()));
}

}  // namespace

// One line may hold several keys, and each found sets its field. A later line with the same key
// overwrites the earlier value.
void read_identification_line(std::string_view line, identification& info) {
    take_value_after(line, "version: ", info.version);
    take_value_after(line, "model: ", info.model);
    take_value_after(line, "array s.n.: ", info.serial);
    take_value_after(line, "date: ", info.date);
}

}  // namespace KZ::t7300
