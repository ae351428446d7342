#pragma once
// The serial-communication library the tracker drivers talk through.
//
// Calls are made by slot (0..31): a slot is taken by open and freed by close.
// Every call returns 0 on success and a small positive library code on failure
// (see SerialLibraryCode), except where a count is returned. The process uses one
// library at a time: the termios one by default, a fake in unit tests.

#include <cstddef>
#include <string>
#include <vector>

namespace quarn::platform {

// Library result codes. Callers map them to their own result words.
enum SerialLibraryCode : int {
    kSerialOk = 0,
    kSerialFailed = 1,         // any other operating-system failure
    kSerialBusy = 2,           // open: the device is held by someone else; other calls: slot not open
    kSerialNoSuchPort = 7,     // open: no device for that port index
    kSerialBadRate = 9,        // line settings: rate cannot be set on this device
    kSerialAccessDenied = 28,  // open: no permission for the device
};

constexpr int kSerialSlotCount = 32;

// The result of a transfer (or of a waiting-bytes, purge or modem-line call) when
// the device has gone away: hung up, end of file, EIO or ENXIO. It never means
// "no data yet"; the slot stays taken until close.
constexpr int kSerialDeviceGone = -2;

// Modem-line operations of modemLine(). Line control on is DTR on then RTS on;
// line control off is RTS off then DTR off.
enum class ModemLine : int { DtrOff = 51, DtrOn = 52, RtsOff = 53, RtsOn = 54 };

class SerialLibrary {
public:
    virtual ~SerialLibrary() = default;

    // True when the slot is free for open.
    virtual bool slotAvailable(int slot) = 0;
    // Opens the port with the given 0-based index (COM1 is index 0) into a free slot.
    virtual int open(int slot, int portIndex, int rxBufferSize, int txBufferSize) = 0;
    // Frees the slot in every case; a non-zero result reports a failure of the close itself.
    virtual int close(int slot) = 0;

    // Line settings: rate code (see KZ::serial_port::baud_code), parity code
    // (0 none, 1 odd, 2 even), data bits - 5, stop bits - 1, handshake code (0 none).
    virtual int setLine(int slot, int rateCode, int parity, int dataBitsCode, int stopBitsCode, int handshake) = 0;
    // Registers the rate that rate code 14 stands for.
    virtual void setCustomRate(int rate) = 0;

    // Wait mode for the transfers that follow: non-zero makes a write return only
    // once the bytes have left the port. Reads never wait: they take what has arrived.
    virtual int setWaitMode(int slot, int mode) = 0;
    // Returns the number of bytes written (0 when nothing could be sent), -1 or kSerialDeviceGone.
    virtual int write(int slot, int count, const void* bytes) = 0;
    // Writes a NUL-terminated text; returns its length, 0 when nothing could be sent,
    // -1 or kSerialDeviceGone.
    virtual int writeString(int slot, const char* text) = 0;
    // Returns the number of bytes read (0 when none are waiting), -1 or kSerialDeviceGone.
    virtual int read(int slot, int count, void* buffer) = 0;
    // Returns the number of received bytes waiting, -1 or kSerialDeviceGone.
    virtual int bytesWaiting(int slot) = 0;
    // Waits up to `timeoutMs` for received bytes, returning as soon as some are
    // waiting or the device has gone; then as bytesWaiting.
    virtual int waitForBytes(int slot, int timeoutMs) = 0;
    // Empties the input queue only (output already written is not lost). 0, -1 or kSerialDeviceGone.
    virtual int purge(int slot) = 0;
    // Raises or lowers a control line. Devices without control lines count as done.
    // 0, -1 or kSerialDeviceGone.
    virtual int modemLine(int slot, ModemLine line) = 0;
};

// The library in use. Not owned; nullptr restores the termios library.
SerialLibrary& serialLibrary();
void setSerialLibrary(SerialLibrary* library);

// Device paths of the ports, COM1 first: QUARN_SERIAL_PORTS (paths separated by ":")
// when it is set, otherwise serialDevicesIn("/dev").
std::vector<std::string> serialDevicePaths();

// The ttyUSB* and ttyACM* devices of a folder in natural order (ttyUSB2 before
// ttyUSB10), as paths inside that folder.
std::vector<std::string> serialDevicesIn(const std::string& folder);

// Orders names with their digit runs compared as numbers ("ttyUSB2" < "ttyUSB10").
bool naturalLess(const std::string& a, const std::string& b);

}  // namespace quarn::platform
