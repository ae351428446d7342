/*
 * Wraps a slot of the platform serial library as serial_port and translates the library's numeric
 * results into serial_* codes. Line settings (rate, parity, data and stop bits, handshake row and
 * column) are held in fields and pushed together through apply_line. While the port is closed they
 * are only stored, and they take effect on open. open claims the first free library slot, opens
 * the port, then applies the line, releasing the slot if that fails. Each I/O call clears
 * last_error_, sets the wait mode only for its own duration, and routes failures through
 * failure_result, which marks device_gone_ when the library reports the device gone.
 */
#include "tracker/serial_port.h"

#include "platform/serial_port.h"

namespace KZ {
namespace {

using quarn::platform::ModemLine;
using quarn::platform::serialLibrary;
using quarn::platform::SerialLibrary;

// Library handshake codes, indexed [row * 4 + column].
constexpr int kHandshakeCodes[16] = {4, 12, 13, 5, 3, 0, 2, 1, 8, 9, 10, 11, 6, 14, 15, 7};
// baud_code returns this for any rate outside its table, and apply_line then hands the actual rate
// to the library through setCustomRate.
constexpr int kCustomRateCode = 14;
constexpr int kPortCount = 255;

// Any library code not listed here becomes serial_failed.
int open_result(int library_code) {
    switch (library_code) {
        case 2:
            return serial_already_open;
        case 7:
            return serial_bad_port;
        case 28:
            return serial_access_denied;
        case 31:
            return serial_open_refused;
        case 48:
            return serial_open_failed;
        default:
            return serial_failed;
    }
}

int close_result(int library_code) {
    switch (library_code) {
        case 2:
            return serial_not_open;
        case 7:
            return serial_bad_port;
        default:
            return serial_failed;
    }
}

// Accepts 0..3, the range that keeps row * 4 + column within 0..15, inside the 16-entry table.
bool in_handshake_table(int index) {
    return index >= 0 && index <= 3;
}

}  // namespace

serial_port::serial_port() = default;

// Closing here gives the library slot back when the object goes away.
serial_port::~serial_port() {
    if (is_open()) close();
}

// Any rate not listed, such as 250000, maps to kCustomRateCode.
int serial_port::baud_code(int rate) {
    switch (rate) {
        case 110:
            return 0;
        case 150:
            return 1;
        case 300:
            return 2;
        case 600:
            return 3;
        case 1200:
            return 4;
        case 2400:
            return 5;
        case 4800:
            return 6;
        case 9600:
            return 7;
        case 19200:
            return 8;
        case 38400:
            return 9;
        case 57600:
            return 10;
        case 115200:
            return 11;
        case 14400:
            return 12;
        case 28800:
            return 13;
        default:
            return kCustomRateCode;
    }
}

int serial_port::apply_line(int baud_rate, int parity, int data_bits, int stop_bits, int row, int column) {
    SerialLibrary& library = serialLibrary();
    const int code = baud_code(baud_rate);
    if (code == kCustomRateCode) library.setCustomRate(baud_rate);
    // The library counts data bits from 5 and stop bits from 1, so 8 data bits and 1 stop bit go
    // out as 3 and 0. Handshake row 1, column 2 selects table entry 6.
    return library.setLine(slot_, code, parity, data_bits - 5, stop_bits - 1, kHandshakeCodes[row * 4 + column]);
}

// Stores `value` into `field` (one of the line settings), setting the line again
// first when the port is open.
int serial_port::set_line_value(int& field, int value) {
    last_error_ = 0;
    if (!is_open()) {
        field = value;
        return serial_ok;
    }
    // On failure the old value is restored, so the fields always match the line last applied, and
    // the library's code stays in last_error_.
    const int previous = field;
    field = value;
    const int result = apply_line(baud_rate_, parity_, data_bits_, stop_bits_, handshake_row_, handshake_column_);
    if (result == 0) return serial_ok;
    field = previous;
    last_error_ = result;
    return serial_failed;
}

int serial_port::set_baud_rate(int rate) {
    const int result = set_line_value(baud_rate_, rate);
    // When closed, set_line_value returns serial_ok, so a rate the library rejects is only caught
    // when applied, either at open or on an open port.
    if (result != serial_ok && last_error_ == quarn::platform::kSerialBadRate) return serial_bad_baud_rate;
    return result;
}

int serial_port::set_data_bits(int n) {
    // Data and stop bit ranges are checked even while closed, unlike rate and parity, which are
    // stored unchecked.
    if (n < 5 || n > 8) return serial_bad_data_bits;
    return set_line_value(data_bits_, n);
}

int serial_port::set_stop_bits(int n) {
    if (n < 1 || n > 2) return serial_bad_stop_bits;
    return set_line_value(stop_bits_, n);
}

int serial_port::set_parity(int code) {
    return set_line_value(parity_, code);
}

// A row or column outside the table would select no handshake code at all.
int serial_port::set_handshake_row(int row) {
    if (!in_handshake_table(row)) return serial_failed;
    return set_line_value(handshake_row_, row);
}

int serial_port::set_handshake_column(int column) {
    if (!in_handshake_table(column)) return serial_failed;
    return set_line_value(handshake_column_, column);
}

int serial_port::set_rx_buffer_size(int bytes) {
    // Buffer sizes reach the library only through open, so changing them requires a closed port.
    if (is_open()) return serial_already_open;
    rx_buffer_size_ = bytes;
    return serial_ok;
}

int serial_port::set_tx_buffer_size(int bytes) {
    if (is_open()) return serial_already_open;
    tx_buffer_size_ = bytes;
    return serial_ok;
}

int serial_port::open(int port_number) {
    last_error_ = 0;
    if (is_open()) return serial_already_open;
    // Port numbers are 1-based here; the library receives port_number - 1.
    if (port_number < 1 || port_number > kPortCount) return serial_bad_port;

    SerialLibrary& library = serialLibrary();
    int slot = 0;
    while (slot < quarn::platform::kSerialSlotCount && !library.slotAvailable(slot)) ++slot;
    if (slot == quarn::platform::kSerialSlotCount) return serial_no_free_slot;

    int result = library.open(slot, port_number - 1, rx_buffer_size_, tx_buffer_size_);
    if (result != 0) {
        last_error_ = result;
        return open_result(result);
    }
    slot_ = slot;
    result = apply_line(baud_rate_, parity_, data_bits_, stop_bits_, handshake_row_, handshake_column_);
    // A line the library refuses undoes the open, so a failed open holds no slot. The error goes
    // through the same open_result mapping.
    if (result != 0) {
        library.close(slot);
        slot_ = -1;
        last_error_ = result;
        return open_result(result);
    }
    port_number_ = port_number;
    // A successful open clears any device-gone mark left by the previous session.
    device_gone_ = false;
    return serial_ok;
}

int serial_port::close() {
    last_error_ = 0;
    if (!is_open()) return serial_not_open;
    const int result = serialLibrary().close(slot_);
    // The library frees the slot even when the close itself fails, so the port is
    // closed either way; keeping it marked open would only leak the slot.
    slot_ = -1;
    port_number_ = -1;
    if (result == 0) return serial_ok;
    last_error_ = result;
    return close_result(result);
}

// Only the library's device-gone code sets the mark, and it stays until the next successful open.
// Every other failure returns `otherwise`.
int serial_port::failure_result(int library_result, int otherwise) {
    if (library_result != quarn::platform::kSerialDeviceGone) return otherwise;
    device_gone_ = true;
    return serial_device_gone;
}

// A zero-byte write is reported as serial_nothing_written and leaves last_error_ at 0.
int serial_port::transfer_result(int count) {
    if (count > 0) return count;
    if (count == 0) return serial_nothing_written;
    last_error_ = count;
    return failure_result(count, serial_failed);
}

int serial_port::write(int count, const void* bytes, int wait_mode) {
    last_error_ = 0;
    if (!is_open()) return serial_not_open;
    SerialLibrary& library = serialLibrary();
    library.setWaitMode(slot_, wait_mode);
    const int written = library.write(slot_, count, bytes);
    library.setWaitMode(slot_, 0);
    return transfer_result(written);
}

int serial_port::write_string(const char* text, int wait_mode) {
    last_error_ = 0;
    if (!is_open()) return serial_not_open;
    SerialLibrary& library = serialLibrary();
    library.setWaitMode(slot_, wait_mode);
    const int written = library.writeString(slot_, text);
    library.setWaitMode(slot_, 0);
    return transfer_result(written);
}

int serial_port::read(int count, void* buffer, int wait_mode) {
    last_error_ = 0;
    if (!is_open()) return serial_not_open;
    SerialLibrary& library = serialLibrary();
    library.setWaitMode(slot_, wait_mode);
    const int received = library.read(slot_, count, buffer);
    library.setWaitMode(slot_, 0);
    if (received > 0) return received;
    // A read of zero bytes also goes through failure_result, but last_error_ stays 0.
    if (received < 0) last_error_ = received;
    return failure_result(received, serial_failed);
}

int serial_port::bytes_waiting() {
    last_error_ = 0;
    if (!is_open()) return serial_not_open;
    const int waiting = serialLibrary().bytesWaiting(slot_);
    // Zero waiting bytes is a normal answer; only negative values are errors.
    if (waiting >= 0) return waiting;
    last_error_ = waiting;
    return failure_result(waiting, serial_failed);
}

int serial_port::wait_for_bytes(int timeout_ms) {
    last_error_ = 0;
    if (!is_open()) return serial_not_open;
    const int waiting = serialLibrary().waitForBytes(slot_, timeout_ms);
    if (waiting >= 0) return waiting;
    last_error_ = waiting;
    return failure_result(waiting, serial_failed);
}

int serial_port::purge() {
    last_error_ = 0;
    if (!is_open()) return serial_not_open;
    const int result = serialLibrary().purge(slot_);
    if (result == 0) return serial_ok;
    // purge and modem_line record -1 in last_error_ rather than the library's code, though the
    // library's own result still decides whether the device is marked gone.
    last_error_ = -1;
    return failure_result(result, serial_failed);
}

int serial_port::modem_line(int line) {
    last_error_ = 0;
    if (!is_open()) return serial_not_open;
    const int result = serialLibrary().modemLine(slot_, static_cast<ModemLine>(line));
    if (result == 0) return serial_ok;
    last_error_ = -1;
    return failure_result(result, serial_failed);
}

// Each control_ call forwards its number unchanged as a ModemLine value to modem_line.
int serial_port::control_51() {
    return modem_line(51);
}
int serial_port::control_52() {
    return modem_line(52);
}
int serial_port::control_53() {
    return modem_line(53);
}
int serial_port::control_54() {
    return modem_line(54);
}

}  // namespace KZ
