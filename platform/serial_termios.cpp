#include "platform/serial_termios.h"

#include <QDebug>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace quarn::platform {
namespace {

// How long a write may wait for room in the output queue before it gives up.
constexpr int kWriteTimeoutMs = 1000;

struct RateEntry {
    int rate;
    speed_t speed;
};

// Index = library rate code 0..13.
constexpr RateEntry kRateCodes[] = {
    {110, B110},   {150, B150},     {300, B300},     {600, B600},     {1200, B1200},     {2400, B2400}, {4800, B4800},
    {9600, B9600}, {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200}, {14400, B0},   {28800, B0},
};

// Rates a custom rate may name; others cannot be set through termios speeds.
constexpr RateEntry kOtherRates[] = {
    {50, B50},           {75, B75},           {134, B134},         {200, B200},         {1800, B1800},
    {230400, B230400},   {460800, B460800},   {500000, B500000},   {576000, B576000},   {921600, B921600},
    {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000}, {2000000, B2000000},
};

constexpr int kCustomRateCode = 14;

// The termios speed of a rate, or B0 when termios has none for it.
speed_t speedOfRate(int rate) {
    for (const RateEntry& e : kRateCodes)
        if (e.rate == rate) return e.speed;
    for (const RateEntry& e : kOtherRates)
        if (e.rate == rate) return e.speed;
    return B0;
}

int openErrorCode(int error) {
    switch (error) {
        case ENOENT:
        case ENODEV:
        case ENXIO:
            return kSerialNoSuchPort;
        case EACCES:
        case EPERM:
            return kSerialAccessDenied;
        case EBUSY:
            return kSerialBusy;
        default:
            return kSerialFailed;
    }
}

// Modem-line calls that the device does not have count as done.
bool lineCallRefused(int error) {
    return error == ENOTTY || error == EINVAL;
}

// Errors of a device that is no longer there (unplugged, or its other end closed).
bool goneError(int error) {
    return error == EIO || error == ENXIO;
}

// A hung-up line: the kernel reports it through poll, and reads then give end of file.
bool hungUp(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

int failureOf(int error) {
    return goneError(error) ? kSerialDeviceGone : -1;
}

// The group that owns a device, or an empty text when it cannot be told.
QString owningGroup(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return QString();
    const group* owner = getgrgid(info.st_gid);
    return owner ? QString::fromLocal8Bit(owner->gr_name) : QString::number(info.st_gid);
}

// Every device that exists but cannot be opened is named in the log with the reason,
// so a fitter's "no tracker found" can be traced to its cause.
void logOpenFailure(const std::string& path, int error, const char* what) {
    QString reason = QString::fromLocal8Bit(std::strerror(error));
    if (error == EACCES || error == EPERM) {
        reason += QStringLiteral(
                      "; the user must be a member of the group that owns the device (\"%1\"; "
                      "on Debian the group \"dialout\"), and log in again after joining it")
                      .arg(owningGroup(path));
    }
    qWarning().noquote() << "TermiosSerialLibrary::open:" << what << QString::fromStdString(path) << "-" << reason;
}

}  // namespace

TermiosSerialLibrary::~TermiosSerialLibrary() {
    for (int slot = 0; slot < kSerialSlotCount; ++slot) close(slot);
}

int TermiosSerialLibrary::fdOf(int slot) const {
    if (slot < 0 || slot >= kSerialSlotCount) return -1;
    return slots_[slot].fd;
}

bool TermiosSerialLibrary::slotAvailable(int slot) {
    return slot >= 0 && slot < kSerialSlotCount && slots_[slot].fd < 0;
}

int TermiosSerialLibrary::open(int slot, int portIndex, int /*rxBufferSize*/, int /*txBufferSize*/) {
    // The kernel sizes its own queues; the buffer sizes need no action here.
    if (!slotAvailable(slot)) return kSerialFailed;
    const std::vector<std::string> paths = serialDevicePaths();
    if (portIndex < 0 || portIndex >= static_cast<int>(paths.size())) return kSerialNoSuchPort;

    const std::string& path = paths[portIndex];
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        logOpenFailure(path, error, "cannot open");
        return openErrorCode(error);
    }
    if (!isatty(fd)) {
        logOpenFailure(path, ENOTTY, "not a serial device:");
        ::close(fd);
        return kSerialNoSuchPort;
    }
    // A second program (or a second driver) must not talk to the same device.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        logOpenFailure(path, error, "in use elsewhere:");
        ::close(fd);
        return error == EWOULDBLOCK ? kSerialBusy : kSerialFailed;
    }
    slots_[slot] = Slot{fd, 0};
    return kSerialOk;
}

int TermiosSerialLibrary::close(int slot) {
    const int fd = fdOf(slot);
    if (fd < 0) return kSerialBusy;
    // The slot is free whatever close reports: the descriptor is gone either way.
    slots_[slot] = Slot{};
    return ::close(fd) == 0 ? kSerialOk : kSerialFailed;
}

int TermiosSerialLibrary::setLine(int slot, int rateCode, int parity, int dataBitsCode, int stopBitsCode,
                                  int handshake) {
    const int fd = fdOf(slot);
    if (fd < 0) return kSerialBusy;

    const int rate = rateCode == kCustomRateCode                     ? customRate_
                     : (rateCode >= 0 && rateCode < kCustomRateCode) ? kRateCodes[rateCode].rate
                                                                     : 0;
    const speed_t speed = speedOfRate(rate);
    if (speed == B0) return kSerialBadRate;

    static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    if (dataBitsCode < 0 || dataBitsCode > 3 || stopBitsCode < 0 || stopBitsCode > 1 || parity < 0 || parity > 2)
        return kSerialFailed;

    termios tio{};
    if (tcgetattr(fd, &tio) != 0) return kSerialFailed;
    cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    tio.c_cflag |= kSizes[dataBitsCode];
    if (parity != 0) tio.c_cflag |= PARENB | (parity == 1 ? PARODD : 0);
    if (stopBitsCode == 1) tio.c_cflag |= CSTOPB;
    if (handshake != 0) tio.c_cflag |= CRTSCTS;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (cfsetispeed(&tio, speed) != 0 || cfsetospeed(&tio, speed) != 0) return kSerialBadRate;
    return tcsetattr(fd, TCSANOW, &tio) == 0 ? kSerialOk : kSerialFailed;
}

void TermiosSerialLibrary::setCustomRate(int rate) {
    customRate_ = rate;
}

int TermiosSerialLibrary::setWaitMode(int slot, int mode) {
    if (fdOf(slot) < 0) return kSerialBusy;
    slots_[slot].waitMode = mode;
    return kSerialOk;
}

int TermiosSerialLibrary::write(int slot, int count, const void* bytes) {
    const int fd = fdOf(slot);
    if (fd < 0 || count < 0 || (count > 0 && bytes == nullptr)) return -1;
    const auto* next = static_cast<const unsigned char*>(bytes);
    int written = 0;
    int waitedMs = 0;
    while (written < count) {
        const ssize_t n = ::write(fd, next + written, static_cast<size_t>(count - written));
        if (n > 0) {
            written += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return written > 0 ? written : failureOf(errno);
        // The output queue is full: wait for room, but never for long.
        if (waitedMs >= kWriteTimeoutMs) break;
        pollfd p{fd, POLLOUT, 0};
        poll(&p, 1, 10);
        waitedMs += 10;
    }
    if (slots_[slot].waitMode != 0) {
        while (tcdrain(fd) != 0 && errno == EINTR) {}
    }
    return written;
}

int TermiosSerialLibrary::writeString(int slot, const char* text) {
    if (text == nullptr) return -1;
    return write(slot, static_cast<int>(std::strlen(text)), text);
}

int TermiosSerialLibrary::read(int slot, int count, void* buffer) {
    const int fd = fdOf(slot);
    if (fd < 0 || count < 0 || (count > 0 && buffer == nullptr)) return -1;
    if (count == 0) return 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, static_cast<size_t>(count));
        if (n > 0) return static_cast<int>(n);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return failureOf(errno);
        // Nothing read: no data yet, or the end of a line that has hung up.
        return hungUp(fd) ? kSerialDeviceGone : 0;
    }
}

int TermiosSerialLibrary::bytesWaiting(int slot) {
    const int fd = fdOf(slot);
    if (fd < 0) return -1;
    int waiting = 0;
    if (ioctl(fd, FIONREAD, &waiting) != 0) return failureOf(errno);
    // Bytes that arrived before a hang-up are still handed out.
    if (waiting == 0 && hungUp(fd)) return kSerialDeviceGone;
    return waiting;
}

int TermiosSerialLibrary::waitForBytes(int slot, int timeoutMs) {
    const int fd = fdOf(slot);
    if (fd < 0) return -1;
    // One sleep in the kernel until a byte arrives, the line hangs up or the time
    // is over, rather than a wake-up every millisecond.
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, std::max(timeoutMs, 0)) < 0 && errno == EINTR) {}
    return bytesWaiting(slot);
}

int TermiosSerialLibrary::purge(int slot) {
    const int fd = fdOf(slot);
    if (fd < 0) return -1;
    return tcflush(fd, TCIFLUSH) == 0 ? 0 : failureOf(errno);
}

int TermiosSerialLibrary::modemLine(int slot, ModemLine line) {
    const int fd = fdOf(slot);
    if (fd < 0) return -1;
    int bits = 0;
    if (ioctl(fd, TIOCMGET, &bits) != 0) return lineCallRefused(errno) ? 0 : failureOf(errno);
    switch (line) {
        case ModemLine::DtrOff:
            bits &= ~TIOCM_DTR;
            break;
        case ModemLine::DtrOn:
            bits |= TIOCM_DTR;
            break;
        case ModemLine::RtsOff:
            bits &= ~TIOCM_RTS;
            break;
        case ModemLine::RtsOn:
            bits |= TIOCM_RTS;
            break;
    }
    if (ioctl(fd, TIOCMSET, &bits) != 0) return lineCallRefused(errno) ? 0 : failureOf(errno);
    return 0;
}

}  // namespace quarn::platform
