/*
 * Drives a 7300 tracker over a serial port. It finds or opens the port, identifies the device,
 * sends the commands for the stored markers and tool bodies, and turns the returned text lines
 * into queued data grouped by frame. Lines flow from reader_ through parse_line, which appends
 * data to queue_ and counts finished frames. read_frame, marker_datum and body_datum then consume
 * that queue one frame at a time. Any send or read that reports the device gone drops the
 * connection through lose_device.
 */
#include "tracker/t7300_driver.h"

#include "platform/clock.h"
#include "tracker/t7300_commands.h"
#include "tracker/t7300_line_parser.h"
#include "tracker/t7300_scanner.h"
#include "tracker/tracked_body.h"
#include "tracker/tracker3d_wait.h"

#include <cctype>
#include <iostream>

namespace KZ {

namespace {

// After a frame end, reading stops unless data are piling up: this many unread
// bytes in the line buffer, or the port's queue more than three quarters full.
constexpr int backlog_bytes = 2400;

// "COM<n>" in any letter case gives n; an empty or other name gives 0 (scan);
// a name too short to hold a port gives -1.
int port_from_name(const std::string& name) {
    // Examples: "com7" gives 7, "COM300" gives 256 once the running value passes 255, "COM0" and
    // "USB1" give 0, and "COM" gives -1.
    if (name.empty()) return 0;
    if (name.size() < 4) return -1;
    const auto lower = [&](std::size_t i) { return std::tolower(static_cast<unsigned char>(name[i])); };
    if (lower(0) != 'c' || lower(1) != 'o' || lower(2) != 'm' || name[3] < '1' || name[3] > '9') return 0;
    int port = 0;
    for (std::size_t i = 3; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])); ++i) {
        port = port * 10 + (name[i] - '0');
        if (port > 255) return 256;  // no such port; the serial layer refuses it
    }
    return port;
}

int hardware_id(std::uint32_t entry) {
    return static_cast<int>(entry & ~marker_disabled_bit);
}

tracker3d_datum missing_datum(int kind) {
    tracker3d_datum datum;
    datum.kind = kind;
    datum.status = status_failure;
    return datum;
}

}  // namespace

// The two missing data are what marker_datum and body_datum return for a slot absent from a frame.
// configure_port here only stores the settings, because the port is still closed.
tracker3d_7300::tracker3d_7300()
    : missing_marker_(missing_datum(datum_marker)), missing_body_(missing_datum(datum_tool_axis)) {
    name = "7300";
    frame_batch = 8;
    configure_port();
}

// stop and reset run while the port can still be written, so the device is quieted and its outputs
// cleared before close. close runs only when a port number is held.
tracker3d_7300::~tracker3d_7300() {
    KZ::status ignored;
    stop(ignored);
    reset();
    if (is_connected()) close();
    wait_seconds(0.1);
}

// Called at construction and before every open, so each open starts from these settings. While the
// port is open each setter reconfigures the line at once.
void tracker3d_7300::configure_port() {
    port_.set_baud_rate(baud_rate);
    port_.set_parity(0);
    port_.set_data_bits(8);
    port_.set_handshake_row(1);
    port_.set_handshake_column(1);
    port_.set_stop_bits(1);
    port_.set_rx_buffer_size(rx_buffer_bytes);
    port_.set_tx_buffer_size(tx_buffer_bytes);
}

bool tracker3d_7300::is_connected() const {
    return port_number_ > 0;
}

int tracker3d_7300::frames_available() {
    return running ? frames_queued_ : 0;
}

// Every write goes through here, so a device-gone result from any command disconnects at once. The
// raw result is kept in last_serial_result_.
int tracker3d_7300::send(const std::string& text) {
    last_serial_result_ = port_.write_string(text.c_str(), 0);
    if (last_serial_result_ == serial_device_gone) lose_device();
    return last_serial_result_;
}

int tracker3d_7300::read_line(std::string& line) {
    const int got = reader_.read_line(line);
    if (got == serial_device_gone) lose_device();
    return got;
}

// Calls the base stop rather than this class's stop, because that one would write to the port
// again and, through send, come back here. The callback fires only on the first loss, since
// port_number_ is already -1 on any later call.
void tracker3d_7300::lose_device() {
    const bool was_connected = is_connected();
    if (port_.is_open()) port_.close();
    port_number_ = -1;
    KZ::status ignored;
    tracker3d_base::stop(ignored);
    if (was_connected && on_device_gone) on_device_gone();
}

// bytes_waiting is called only so that the port can notice a vanished device and set device_gone.
bool tracker3d_7300::check_connection() {
    if (!is_connected()) return false;
    port_.bytes_waiting();
    if (port_.device_gone()) lose_device();
    return is_connected();
}

void tracker3d_7300::line_control_on() {
    port_.control_52();
    port_.control_54();
}

void tracker3d_7300::line_control_off() {
    port_.control_53();
    port_.control_51();
}

// ---- connection ----

void tracker3d_7300::open(KZ::status& result, const std::string& port_name, int batch) {
    // Any earlier session is stopped and cleared before the name is checked, even when the name
    // then proves unusable.
    frame_batch = batch;
    KZ::status ignored;
    stop(ignored);
    clear();
    const int port = port_from_name(port_name);
    if (port < 0) {
        result = status_failure;
        return;
    }
    result = open_port(port) > 0 ? status_okay : status_failure;
}

// With port 0 or below, tries ports 1 to last_scanned_port in turn and stops at the first one
// where try_port sets port_number_. A port that opens but gives no version line to query_info is
// closed again and reported as port_unidentified.
int tracker3d_7300::open_port(int port) {
    configure_port();
    if (port <= 0) {
        for (int candidate = 1; candidate <= last_scanned_port && port_number_ <= 0; ++candidate) try_port(candidate);
        if (port_number_ <= 0) return port_number_;
    } else {
        last_serial_result_ = port_.open(port);
        if (last_serial_result_ != serial_ok) {
            port_number_ = -1;
            return -1;
        }
        port_number_ = port;
    }
    line_control_on();
    if (query_info() > 0) {
        send(t7300::set_up);
        wait_seconds(0.1);
        reset();
        return port_number_;
    }
    line_control_off();
    port_.close();
    port_number_ = port_unidentified;
    return port_unidentified;
}

// Returns the port when the device answers within one second, -3 when it does not, or the serial
// result when the port will not open. Each pass waits 0.1 s before reading.
int tracker3d_7300::try_port(int port) {
    reset();
    last_serial_result_ = port_.open(port);
    if (last_serial_result_ != serial_ok) {
        port_number_ = -1;
        return last_serial_result_;
    }
    line_control_on();
    reset();
    send(t7300::identify_handshake);
    const tracker3d_deadline deadline(1.0);
    while (!deadline.passed()) {
        wait_seconds(0.1);
        std::string line;
        int got = read_line(line);
        // The device echoes the handshake; its reply is the line after the echo.
        while (got == 1 && line.find("i0") != std::string::npos) got = read_line(line);
        // A read error, such as a vanished device, ends the wait at once instead of polling out
        // the second.
        if (got < 0) break;
        if (got == 1 && line.find("Okay:") != std::string::npos) {
            send(t7300::quiet);
            wait_seconds(0.2);
            reset();
            port_number_ = port;
            return port;
        }
    }
    port_.close();
    port_number_ = -1;
    return -3;
}

// Returns port_number_ once a version line has been read, or -1 when none arrived within one
// second. A failing read returns its own negative result.
int tracker3d_7300::query_info() {
    t7300::identification info;
    // What is known so far, also when the reading ends early.
    const auto publish = [&] {
        version = info.version;
        version2 = info.version;
        name = info.model;
        serial = info.serial;
        date = info.date;
    };
    publish();
    // The quiet command, the pause and reset discard whatever output is still arriving, so the
    // reply lines are not mixed with earlier data.
    send(t7300::quiet);
    wait_seconds(0.3);
    reset();
    send(t7300::information_query);
    const tracker3d_deadline deadline(1.0);
    while (!deadline.passed()) {
        std::string line;
        const int got = read_line(line);
        if (got < 0) {
            publish();
            return got;
        }
        if (got == 0) {
            // Nothing buffered yet; the 1 ms sleep keeps the loop from spinning until the
            // deadline.
            quarn::platform::sleepMs(1);
            continue;
        }
        t7300::read_identification_line(line, info);
        // Nothing more to learn once every answer is in.
        if (info.complete()) break;
    }
    publish();
    return version.empty() ? -1 : port_number_;
}

// The port is closed only when a positive port number shows this driver opened it.
void tracker3d_7300::close() {
    clear();
    send(t7300::quiet);
    line_control_off();
    reset();
    if (port_number_ > 0) port_.close();
    port_number_ = -1;
}

// ---- markers and bodies ----

int tracker3d_7300::set_marker_id(int id, int slot) {
    // Casting to unsigned rejects negative ids in the same test, because -1 becomes a value far
    // above max_marker_id.
    if (static_cast<unsigned>(id) > static_cast<unsigned>(max_marker_id) || slot < 0) return -1;
    // Slots skipped when the list grows are filled with all bits set.
    if (slot >= marker_count()) markers.resize(static_cast<std::size_t>(slot) + 1, static_cast<std::uint32_t>(-1));
    markers[static_cast<std::size_t>(slot)] = static_cast<std::uint32_t>(id);
    return slot;
}

void tracker3d_7300::enable_marker(int slot) {
    if (slot < 0 || slot >= marker_count()) return;
    tracker3d_base::enable_marker(slot);
    const int id = hardware_id(markers[static_cast<std::size_t>(slot)]);
    if (id >= 0) send(t7300::marker_output_on(id, slot));
}

void tracker3d_7300::disable_marker(int slot) {
    if (slot < 0 || slot >= marker_count()) return;
    const std::uint32_t entry = markers[static_cast<std::size_t>(slot)];
    // An already disabled marker is left alone, so its output-off command is not sent twice.
    if (entry & marker_disabled_bit) return;
    if (hardware_id(entry) >= 0) send(t7300::marker_output_off(hardware_id(entry)));
    tracker3d_base::disable_marker(slot);
}

int tracker3d_7300::set_body(tracked_body* body, int slot) {
    if (slot < 0) return -1;
    // Growing fills skipped slots with null, which define_body, start and clear pass over.
    if (slot >= body_count()) bodies.resize(static_cast<std::size_t>(slot) + 1, nullptr);
    bodies[static_cast<std::size_t>(slot)] = body;
    return slot;
}

void tracker3d_7300::define_body(int slot) {
    if (slot < 0 || slot >= body_count() || bodies[static_cast<std::size_t>(slot)] == nullptr) return;
    send(t7300::tool_definition(t7300::tool_letter(slot), bodies[static_cast<std::size_t>(slot)]->name));
}

void tracker3d_7300::remove_body(int slot) {
    if (slot < 0 || slot >= body_count()) return;
    // Erasing shifts every later body down one slot, and with it the letter that tool_letter gives
    // it.
    send(t7300::tool_removal(t7300::tool_letter(slot)));
    bodies.erase(bodies.begin() + slot);
}

// Drops marker and body state on both sides: the device's outputs and tools first, then the local
// lists and suppressions, and after a short wait any bytes already received.
void tracker3d_7300::clear() {
    send(t7300::clear_outputs);
    send(t7300::clear_tools);
    markers.clear();
    further_suppressed_.clear();
    suppressed_id_ = -1;
    // From the end, so that each removal still names the letter of its slot.
    for (int slot = body_count() - 1; slot >= 0; --slot)
        if (bodies[static_cast<std::size_t>(slot)] != nullptr) remove_body(slot);
    bodies.clear();
    wait_seconds(0.1);
    reset();
}

void tracker3d_7300::set_sv_mode(int flag) {
    send(flag != 0 ? t7300::sv_mode_wired : t7300::sv_mode_wireless);
}

void tracker3d_7300::set_suppressed_marker(int id) {
    suppressed_id_ = id;
}

void tracker3d_7300::add_suppressed_marker(int id) {
    if (id >= 0 && id <= max_marker_id) further_suppressed_.push_back(id);
}

// ---- streaming ----

void tracker3d_7300::start(KZ::status& result, int mode) {
    // The device's tools and outputs are cleared, then rebuilt from the stored markers,
    // suppressions and bodies.
    tracker3d_base::start(result, mode);
    send(t7300::quiet);
    send(t7300::clear_tools);
    send(t7300::clear_outputs);
    reset();
    if (suppressed_id_ >= 0) send(t7300::marker_output_off(suppressed_id_));
    for (int slot = 0; slot < marker_count(); ++slot)
        if (hardware_id(markers[static_cast<std::size_t>(slot)]) >= 0) enable_marker(slot);
    for (const int id : further_suppressed_) send(t7300::marker_output_off(id));
    for (int slot = 0; slot < body_count(); ++slot)
        if (bodies[static_cast<std::size_t>(slot)] != nullptr) define_body(slot);
    if (markers.empty() && bodies.empty()) {
        result = status_warning;
        return;
    }
    // The frame-end format is sent before output is switched on, so every frame, including the
    // first, ends with the line that parse_line counts.
    send(t7300::frame_end_format);
    reset();
    if (mode != 0) {
        send(t7300::continuous_output);
    } else {
        send(t7300::single_frame_output);
        // In single-frame mode, requests are queued in advance: with a batch of 8, eight frames
        // are asked for before any is read.
        for (; frames_requested_ < frame_batch; ++frames_requested_) send(t7300::request_frame);
    }
    running = true;
    // Waits up to five seconds for the first frame, so result tells whether data arrive.
    read_frame(result, 5.0);
}

void tracker3d_7300::stop(KZ::status& result) {
    const int sent = send(t7300::quiet);
    tracker3d_base::stop(result);
    clear();
    reset();
    // The final result reflects only whether the quiet command could be written.
    result = sent < 0 ? KZ::status(serial_failure_status(sent)) : KZ::status(status_okay);
}

// Empties the line buffer, counters, queue and frame number, so no half-read frame survives.
// Returns the purge result.
int tracker3d_7300::reset() {
    reader_.clear();
    frames_queued_ = 0;
    frames_requested_ = 0;
    queue_.clear();
    frame_value_ = 0;
    return port_.purge();
}

KZ::status tracker3d_7300::parse_line(const std::string& line) {
    // Each frame-ending line carries the new frame number, and the following lines are parsed
    // against it.
    const t7300::parsed_line parsed = t7300::parse_line(line, frame_value_);
    if (parsed.has_datum) queue_.push_back(parsed.datum);
    if (parsed.result.is_ended()) {
        frame_value_ = parsed.datum.frame;
        ++frames_queued_;
    }
    return parsed.result;
}

// Reads for at most 0.1 s. Returns the number of lines parsed as okay, or a negative read result.
// With a 4096-byte receive buffer, the queue limit checked after a frame end is 3072 bytes.
int tracker3d_7300::read_lines() {
    const tracker3d_deadline deadline(0.1);
    int count = 0;
    while (!deadline.passed()) {
        std::string line;
        const int got = read_line(line);
        if (got < 0) return got;
        if (got == 0) return count;
        const KZ::status result = parse_line(line);
        if (result.is_okay()) ++count;
        if (result.is_ended() && reader_.unread() < backlog_bytes &&
            port_.bytes_waiting() <= port_.rx_buffer_size() * 3 / 4)
            break;
    }
    return count;
}

// Removes the oldest frame's data up to its frame end. In single-frame mode it also lowers
// frames_requested_, so read_frame asks for one more frame.
void tracker3d_7300::drop_frame() {
    if (frames_queued_ == 0) return;
    // Through the first frame end: a failed line's kind-0 datum in front of it
    // must not be taken for the end of the frame.
    while (!queue_.empty()) {
        const tracker3d_datum front = queue_.front();
        queue_.pop_front();
        if (front.index == datum_frame_end_index && front.status == status_ended) break;
    }
    --frames_queued_;
    if (start_mode == 0 && frames_requested_ > 0) --frames_requested_;
}

void tracker3d_7300::read_frame(KZ::status& result, double seconds) {
    if ((markers.empty() && bodies.empty()) || !running) {
        result = status_failure;
        return;
    }
    const tracker3d_deadline deadline(seconds);
    drop_frame();  // the frame the previous read gave
    // Keeps fewer than frame_batch frames queued and counts each discard. With a batch of 8 and 9
    // queued, two frames go and 7 remain.
    for (; frames_queued_ > 0 && frames_queued_ >= frame_batch; ++frames_dropped) drop_frame();
    if (start_mode == 0)
        for (; frames_requested_ < frame_batch; ++frames_requested_) send(t7300::request_frame);
    while (running && !deadline.passed()) {
        const int lines = read_lines();
        if (frames_queued_ > 0) {
            result = status_okay;
            return;
        }
        if (port_.device_gone()) break;
        // Nothing whole yet: sleep until the port has more bytes or the time is
        // up, instead of waking every millisecond to look.
        if (lines <= 0) port_.wait_for_bytes(deadline.ms_left());
    }
    if (port_.device_gone()) {
        result = tracker_status_device_gone;
        return;
    }
    // status_pending means the deadline passed without a whole frame.
    result = frames_queued_ > 0 ? status_okay : status_pending;
}

template <typename Wanted>
tracker3d_datum* tracker3d_7300::oldest_frame_datum(Wanted wanted, tracker3d_datum& missing) {
    for (tracker3d_datum& datum : queue_) {
        if (wanted(datum)) return &datum;
        if (datum.index == datum_frame_end_index && datum.status == status_ended) {
            missing.frame = frame_value_;
            return &missing;
        }
    }
    return nullptr;
}

tracker3d_datum* tracker3d_7300::marker_datum(int slot) {
    if (!running || slot < 0 || slot >= marker_count()) return nullptr;
    KZ::status ignored;
    // Reads a frame first when none is queued, waiting up to 0.5 s. missing_marker_ is rebuilt on
    // each call so that it carries this slot.
    if (frames_queued_ == 0) read_frame(ignored, 0.5);
    missing_marker_ = missing_datum(datum_marker);
    missing_marker_.index = slot;
    return oldest_frame_datum([slot](const tracker3d_datum& d) { return d.kind == datum_marker && d.index == slot; },
                              missing_marker_);
}

tracker3d_datum* tracker3d_7300::body_datum(int slot) {
    if (!running || slot < 0 || slot >= body_count()) return nullptr;
    KZ::status ignored;
    if (frames_queued_ == 0) read_frame(ignored, 1.0);
    missing_body_ = missing_datum(datum_tool_axis);
    missing_body_.index = slot;
    return oldest_frame_datum(
        [slot](const tracker3d_datum& d) {
            // Any datum with this index that is neither a frame end nor a marker matches, so the
            // body's first line in the frame is returned.
            return d.kind != datum_frame_end && d.kind != datum_marker && d.index == slot;
        },
        missing_body_);
}

// ---- information block and diagnostics ----

void tracker3d_7300::read_info_block(KZ::status& result, int page) {
    // Nothing is read from the device: pages below 3 report pending and others fail.
    result = page < 3 ? status_pending : status_failure;
}

void tracker3d_7300::write_info_block(KZ::status& result, int page) {
    read_info_block(result, page);
}

void tracker3d_7300::scan_markers(KZ::status& result, const tracker3d_scan_callback& callback, int count) {
    // The sv mode is chosen by whether a marker is suppressed, unlike set_sv_mode, which takes a
    // flag.
    const std::string scan_set_up =
        std::string("i0\r") + "b0\r" + t7300::clear_outputs + (suppressed_id_ < 0 ? "sv 3\r" : "sv 0\r") + "dac 100\r";
    const int sent = send(scan_set_up);
    if (sent < 0) {
        result = serial_failure_status(sent);
        return;
    }
    wait_seconds(0.2);
    reset();
    for (int slot = 0; slot < marker_count(); ++slot) {
        const int id = hardware_id(markers[static_cast<std::size_t>(slot)]);
        if (id < 0) continue;  // a skipped slot holds no marker
        std::string select = t7300::clear_outputs;
        if (suppressed_id_ >= 0) select += t7300::marker_output_off(0);
        select += "oe " + std::to_string(id) + "\rox " + std::to_string(id) + " 1 2 3\r";
        send(select);
        wait_seconds(0.1);
        // The first six records per marker are read but not passed on. With count 10, each marker
        // takes 16 reads and the callback sees the last 10.
        constexpr int settling_records = 6;
        for (int n = 0; n < settling_records + count; ++n) {
            tracker3d_scan_record record;
            record.marker_id = id;
            record.slot = slot;
            const KZ::status read = read_marker_diagnostic(record);
            if (!read.is_okay()) {
                result = read;
                return;
            }
            // A callback returning false ends the whole scan early, still stopping the device and
            // reporting status_okay.
            if (n >= settling_records && callback && !callback(record)) {
                stop(result);
                result = status_okay;
                return;
            }
        }
    }
    stop(result);
    result = status_okay;
}

KZ::status tracker3d_7300::read_marker_diagnostic(tracker3d_scan_record& record) {
    // Asks for one frame and parses two lines: the marker line starting with 'e', then the sensor
    // line after it. Each read is preceded by a 0.06 s wait. Running out of lines before the
    // marker line gives status_ended.
    send(t7300::request_frame);
    std::string line;
    const auto next_line = [&] {
        wait_seconds(0.06);
        return read_line(line) == 1;
    };
    for (;;) {
        if (!next_line()) return status_ended;
        if (!line.empty() && line.front() == 'e') break;
        std::cout << "*****skipped line:\n   " << line << std::endl;
    }
    t7300::line_scanner marker_line(line);
    int id = 0;
    double x = 0.0, y = 0.0, z = 0.0;
    std::uint32_t word = 0;
    if (!marker_line.literal('e') || !marker_line.integer(id) || !marker_line.real(x) || !marker_line.real(y) ||
        !marker_line.real(z) || !marker_line.hex(word))
        return status_failure;
    tracker3d_datum& datum = record.datum;
    datum.kind = datum_marker;
    datum.index = record.slot;
    // An x of 1500.0 on the line is stored as 1.5.
    datum.position = XYZ::vector3(x, y, z) * 0.001;
    const std::uint16_t code = static_cast<std::uint16_t>(word & status_code_mask);
    // The bits are tested in this order, so a word with the first two both set counts as a
    // failure. A word with none of the three leaves the status as constructed.
    if (word & 0x8000)
        datum.status = static_cast<std::uint16_t>(status_failure | code);
    else if (word & 0x800)
        datum.status = static_cast<std::uint16_t>(status_warning | code);
    else if (word & 0x1000)
        datum.status = status_okay;

    if (!next_line()) return status_failure;
    // Two leading numbers, then per sensor two counts and two (signal, value)
    // pairs; signals run 0..4095 and are kept in percent.
    t7300::line_scanner sensors(line);
    int head = 0;
    // Both leading numbers are read into head and discarded.
    if (!sensors.integer(head) || !sensors.integer(head)) return status_failure;
    constexpr int sensor_count = 3;
    for (int s = 0; s < sensor_count; ++s) {
        int count = 0;
        if (!sensors.integer(count) || !sensors.integer(count)) return status_failure;
        for (int pair = 0; pair < 2; ++pair) {
            int signal = 0;
            double value = 0.0;
            if (!sensors.integer(signal) || !sensors.real(value)) return status_failure;
            // A signal of 2048 gives 2048 * 100 / 4095, about 50.01 percent. Three sensors with
            // two pairs each add six levels and six readings per record.
            record.levels.push_back(signal * 100.0 / 4095.0);
            record.readings.push_back(value);
        }
    }
    return status_okay;
}

}  // namespace KZ
