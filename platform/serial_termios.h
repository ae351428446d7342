#pragma once
// The serial library on Linux termios: raw 8N1-style lines, non-blocking reads,
// modem lines through TIOCMGET/TIOCMSET where the device has them, waiting bytes
// through FIONREAD and purge through tcflush of the input.

#include "platform/serial_port.h"

#include <array>

namespace quarn::platform {

class TermiosSerialLibrary : public SerialLibrary {
public:
    TermiosSerialLibrary() = default;
    ~TermiosSerialLibrary() override;
    TermiosSerialLibrary(const TermiosSerialLibrary&) = delete;
    TermiosSerialLibrary& operator=(const TermiosSerialLibrary&) = delete;

    bool slotAvailable(int slot) override;
    int open(int slot, int portIndex, int rxBufferSize, int txBufferSize) override;
    int close(int slot) override;
    int setLine(int slot, int rateCode, int parity, int dataBitsCode, int stopBitsCode, int handshake) override;
    void setCustomRate(int rate) override;
    int setWaitMode(int slot, int mode) override;
    int write(int slot, int count, const void* bytes) override;
    int writeString(int slot, const char* text) override;
    int read(int slot, int count, void* buffer) override;
    int bytesWaiting(int slot) override;
    int waitForBytes(int slot, int timeoutMs) override;
    int purge(int slot) override;
    int modemLine(int slot, ModemLine line) override;

private:
    struct Slot {
        int fd = -1;
        int waitMode = 0;
    };
    // The descriptor of an open slot, or -1.
    int fdOf(int slot) const;

    std::array<Slot, kSerialSlotCount> slots_{};
    int customRate_ = 0;
};

}  // namespace quarn::platform
