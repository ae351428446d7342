#pragma once
// One serial port of a tracker driver: keeps the line settings while closed,
// applies each change at once while open, and turns every library result into one
// small negative result code (serial_result). Counts are positive.
//
// Not thread-safe: the driver that owns the port calls it from one thread.

namespace KZ {

enum serial_result : int {
    serial_ok = 0,
    serial_already_open = -1,  // also: buffer size changed while open; device busy at open
    serial_no_free_slot = -2,
    serial_bad_port = -3,  // port number outside 1..255, or no such device
    serial_access_denied = -4,
    serial_open_refused = -5,
    serial_failed = -6,  // any other library failure; also a read that found nothing
    serial_open_failed = -7,
    serial_not_open = -9,
    serial_bad_data_bits = -10,
    serial_device_gone = -11,  // the device went away (hang-up, end of file, EIO, ENXIO)
    serial_bad_stop_bits = -12,
    serial_nothing_written = -15,
    serial_bad_baud_rate = -16,
};

class serial_port {
public:
    serial_port();
    ~serial_port();  // closes the port
    serial_port(const serial_port&) = delete;
    serial_port& operator=(const serial_port&) = delete;

    // Settings. While closed they are only stored; while open the line is set
    // again with the new value, which is stored only when that succeeds.
    int set_baud_rate(int rate);
    int set_data_bits(int n);              // 5..8, else serial_bad_data_bits
    int set_stop_bits(int n);              // 1..2, else serial_bad_stop_bits
    int set_parity(int code);              // 0 none, 1 odd, 2 even
    int set_handshake_row(int row);        // 0..3
    int set_handshake_column(int column);  // 0..3
    int set_rx_buffer_size(int bytes);     // only while closed
    int set_tx_buffer_size(int bytes);     // only while closed
    int rx_buffer_size() const { return rx_buffer_size_; }

    // Connection. COM n is port number n (1..255).
    int open(int port_number);
    int close();  // always frees the port, even when the close itself reports an error
    bool is_open() const { return slot_ != -1; }
    int slot() const { return slot_; }
    int port_number() const { return port_number_; }
    // Raw library result of the last failing call, for diagnosis.
    int last_error() const { return last_error_; }
    // A call since the last open found the device gone; it stays so until the next open.
    bool device_gone() const { return device_gone_; }

    // Transfers; serial_not_open when closed, serial_device_gone once the device
    // has gone away. A non-zero wait mode makes a write return once its bytes have
    // left the port.
    int write(int count, const void* bytes, int wait_mode);
    int read(int count, void* buffer, int wait_mode);  // nothing waiting -> serial_failed
    int write_string(const char* text, int wait_mode);
    int bytes_waiting();
    // Waits up to `timeout_ms` for bytes to arrive; then as bytes_waiting.
    int wait_for_bytes(int timeout_ms);
    int purge();  // empties the input queue

    // Modem lines. Line control on: control_52 then control_54; off: control_53 then control_51.
    int control_51();
    int control_52();
    int control_53();
    int control_54();

    // The library's rate code of a rate; 14 (the custom rate) for a rate not in its table.
    static int baud_code(int rate);

private:
    int apply_line(int baud_rate, int parity, int data_bits, int stop_bits, int row, int column);
    int set_line_value(int& field, int value);
    int modem_line(int line);
    int transfer_result(int count);
    // serial_device_gone (noting it) for the library's device-gone result, else `otherwise`.
    int failure_result(int library_result, int otherwise);

    int port_number_ = -1;
    int slot_ = -1;
    int baud_rate_ = 9600;
    int data_bits_ = 8;
    int stop_bits_ = 1;
    int parity_ = 0;
    int rx_buffer_size_ = 1024;
    int tx_buffer_size_ = 1024;
    int handshake_row_ = 0;
    int handshake_column_ = 0;
    int last_error_ = 0;
    bool device_gone_ = false;
};

}  // namespace KZ
