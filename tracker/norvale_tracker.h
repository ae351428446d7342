#pragma once
// The driver of the Norvale optical tracker.
//
// The device flashes up to ten markers in turn and reports, per frame and per
// each of its four line sensors, one reading per marker. The driver queues the
// assembled frames, triangulates marker positions with the sensor model held in
// the device's own memory, and fits tracked bodies to them. It also reads and
// writes device memory, reads and sets the radio channel and asks for a noise
// scan of the sixteen channels.
//
// All calls come from one thread. stop and read_frame take the driver's lock
// without waiting; when it is held they answer pending, and a stop that could
// not take it is carried out by the holder's next read_frame.

#include "tracker/norvale_decoder.h"
#include "tracker/norvale_link.h"
#include "tracker/norvale_sensor_model.h"
#include "tracker/serial_port.h"
#include "tracker/tracker3d_base.h"

#include <array>
#include <cstdint>
#include <mutex>

namespace KZ {

class tracker3d_Norvale : public tracker3d_base {
public:
    static constexpr int body_slots = 4;

    tracker3d_Norvale();
    ~tracker3d_Norvale() override;

    bool is_connected() const override { return port_number_ >= 0; }
    int frames_available() override;
    tracker3d_datum* marker_datum(int slot) override;
    tracker3d_datum* body_datum(int slot) override;
    void scan_markers(KZ::status& result, const tracker3d_scan_callback& callback, int count) override;
    void read_info_block(KZ::status& result, int page) override;
    void write_info_block(KZ::status& result, int page) override;
    // "COM<n>" with n from 1 opens port n; any other name scans COM1 to COM40.
    // A successful open reads the sensor model again.
    void open(KZ::status& result, const std::string& port_name, int frame_batch) override;
    void close() override;
    int set_marker_id(int id, int slot) override;
    int set_body(tracked_body* body, int slot) override;
    void define_body(int slot) override;
    void remove_body(int slot) override;
    void clear() override;
    void start(KZ::status& result, int mode) override;
    void stop(KZ::status& result) override;
    void read_frame(KZ::status& result, double seconds) override;
    int reset() override;
    bool check_connection() override;

    // The radio channel, 0..15.
    void get_channel(KZ::status& result, int& channel);
    void set_channel(KZ::status& result, int channel);
    // Noise level of each channel, 0 (quiet) to just under 1. Refused while running.
    void scan_channels(KZ::status& result, std::array<float, norvale::channel_count>& levels);

    // Device memory: page 0..254, chunk 0..5, 80 bytes to a chunk.
    void read_memory(KZ::status& result, int page, int chunk, int count, std::uint8_t* destination);
    void write_memory(KZ::status& result, int page, int chunk, int count, const std::uint8_t* source);

    // A probe-present reply has arrived since the last start.
    bool probe_present() const { return decoder_.state.probe_present; }
    const tracker3d_info_block& info_block() const { return info_; }
    tracker3d_info_block& info_block() { return info_; }
    int port_number() const { return port_number_; }

private:
    struct marker_entry {
        tracked_body* body = nullptr;
        int index = 0;  // of the marker within its body
        std::uint8_t id = norvale::no_marker;
    };

    // The serial port as the link sees it.
    class serial_link : public norvale::link_port {
    public:
        explicit serial_link(serial_port& port) : port_(port) {}
        int bytes_waiting() override { return port_.bytes_waiting(); }
        int read(std::uint8_t* into, int count) override { return port_.read(count, into, 1); }
        int write(const std::uint8_t* data, int count) override { return port_.write(count, data, 1); }
        void purge() override { port_.purge(); }

    private:
        serial_port& port_;
    };

    void configure_port();
    int open_port(int port);
    bool try_port(int port);
    KZ::status send_command(const norvale::bytes& frame);
    KZ::status receive_reply(double timeout_seconds);
    KZ::status decode_reply();
    KZ::status transact(const norvale::bytes& frame, double timeout_seconds);
    // The port found the device gone: closes it at once, leaves the driver closed and
    // not running, tells on_device_gone when it was connected, and answers
    // tracker_status_device_gone.
    KZ::status lose_device();
    KZ::status update_marker_list();
    KZ::status read_info_record(int page);
    KZ::status write_info_record(int page);
    void compute_marker_datum(int slot);
    bool compute_body_datum(int slot);
    void reset_entries();

    serial_port port_;
    serial_link link_{port_};
    int port_number_ = -1;
    int last_serial_result_ = serial_not_open;

    norvale::reply_buffer receive_;
    norvale::reply_decoder decoder_;
    std::array<marker_entry, norvale::max_entries> entries_{};
    int entry_count_ = 0;
    bool stop_requested_ = false;

    tracker3d_info_block info_;
    norvale::sensor_model model_;
    std::array<tracker3d_datum, norvale::max_entries> marker_datums_{};
    std::array<tracker3d_datum, body_slots> body_datums_{};

    // Recursive, so a thread that holds it may take it again.
    std::recursive_mutex lock_;
};

}  // namespace KZ
