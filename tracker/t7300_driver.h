#pragma once
// The 7300 optical tracker (the Duolith): the device computes marker positions
// and tool poses itself and reports them as text lines, which this driver asks
// for in fixed formats, parses and queues as datums. Frames end with a
// frame-end datum; every read_frame consumes the frame the previous one gave.
//
// Not thread-safe: GUI thread only.

#include "foundation/status.h"
#include "tracker/serial_port.h"
#include "tracker/t7300_line_reader.h"
#include "tracker/tracker3d_base.h"
#include "tracker/tracker3d_datum.h"

#include <deque>
#include <string>
#include <vector>

namespace KZ {

class tracker3d_7300 : public tracker3d_base {
public:
    // Line settings of the 7300's port.
    static constexpr int baud_rate = 115200;
    static constexpr int rx_buffer_bytes = 4000;
    static constexpr int tx_buffer_bytes = 500;
    // Ports tried by a scan.
    static constexpr int last_scanned_port = 40;
    // Hardware marker ids the device knows.
    static constexpr int max_marker_id = 127;
    // Port number after a port that opened but did not identify itself.
    static constexpr int port_unidentified = -2;

    tracker3d_7300();
    ~tracker3d_7300() override;

    bool is_connected() const override;
    int frames_available() override;
    // The datum of the slot in the oldest queued frame, reading a frame first when
    // none is queued; a slot the frame lacks gives a failure datum, not null.
    tracker3d_datum* marker_datum(int slot) override;
    tracker3d_datum* body_datum(int slot) override;
    void scan_markers(KZ::status& result, const tracker3d_scan_callback& callback, int count) override;
    // The 7300 has no information block: pending for pages 0..2, else failure.
    void read_info_block(KZ::status& result, int page) override;
    void write_info_block(KZ::status& result, int page) override;
    void open(KZ::status& result, const std::string& port_name, int frame_batch) override;
    void close() override;
    int set_marker_id(int id, int slot) override;
    void enable_marker(int slot) override;
    void disable_marker(int slot) override;
    int set_body(tracked_body* body, int slot) override;
    void define_body(int slot) override;
    void remove_body(int slot) override;
    void clear() override;
    // Nothing to track: warning at once, still marked running.
    void start(KZ::status& result, int mode) override;
    // Also clears the markers and bodies; callers set them again before a start.
    void stop(KZ::status& result) override;
    void read_frame(KZ::status& result, double seconds) override;
    int reset() override;
    bool check_connection() override;

    // Non-zero: the wired harness ("sv 3"); zero: the wireless one.
    void set_sv_mode(int flag);
    // The one marker id whose output start switches off (-1 none; not checked).
    void set_suppressed_marker(int id);
    // A further marker id (0..127) whose output start switches off.
    void add_suppressed_marker(int id);

    // The port number: > 0 open, -1 closed, port_unidentified.
    int port_number() const { return port_number_; }
    int last_serial_result() const { return last_serial_result_; }

private:
    void configure_port();
    int open_port(int port);
    int try_port(int port);
    int query_info();
    void line_control_on();
    void line_control_off();

    int send(const std::string& text);
    // The next line from the reader (see t7300::line_reader::read_line).
    int read_line(std::string& line);
    // The port found the device gone: closes it at once, leaves the driver closed and
    // not running, and tells on_device_gone when it was connected.
    void lose_device();
    KZ::status parse_line(const std::string& line);
    int read_lines();
    void drop_frame();
    KZ::status read_marker_diagnostic(tracker3d_scan_record& record);

    // The datum of `slot` in the oldest queued frame: `wanted` picks it, and the
    // frame end answers `missing`.
    template <typename Wanted>
    tracker3d_datum* oldest_frame_datum(Wanted wanted, tracker3d_datum& missing);

    serial_port port_;
    t7300::line_reader reader_{port_};
    int port_number_ = -1;
    int last_serial_result_ = serial_failed;
    std::deque<tracker3d_datum> queue_;
    int frames_queued_ = 0;
    int frames_requested_ = 0;
    int frame_value_ = 0;
    int suppressed_id_ = -1;
    std::vector<int> further_suppressed_;
    tracker3d_datum missing_marker_;
    tracker3d_datum missing_body_;
};

}  // namespace KZ
