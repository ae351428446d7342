// The probe sampling functions over the real tracker front and 7300 driver,
// with a probe that does what arbitrary bytes say: where it is, how it is
// tilted, what status the tracker gives it and when its button is down. The
// simulated 7300 answers through a serial library in memory on a virtual clock,
// so that every wait passes at once. Nothing may crash; a trace keeps its points
// at least its spacing apart, a count answers for the points it returns, and a
// menu position lies within the menu.
//
// Each probe step takes 12 bytes: x, y, z (16-bit little-endian, 0.1 mm around
// a point 1.5 m ahead), a status byte (most give an okay status, the rest the
// byte itself as the status word), a flags byte (bit 0 the button, bit 1 a
// position that is not a number) and the tilt u as three signed bytes / 127,
// then one byte unused.

#include "platform/clock.h"
#include "platform/serial_port.h"
#include "tests/tracker/sim/scripted_probe_7300.h"
#include "tracker/probe_sampling.h"
#include "tracker/tracker_quarn.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QtGlobal>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <string>
#include <vector>

namespace {

using quarn::test::ProbeStep;

// Time passes only when the program waits, and a little at every look at the
// clock, so that a loop that polls it without waiting still ends.
class VirtualClock : public quarn::platform::ClockSeam {
public:
    std::int64_t monotonicMs() override { return ++now; }
    void sleepMs(int ms) override { now += std::max(ms, 1); }
    QDateTime currentDateTime() override { return QDateTime::fromMSecsSinceEpoch(now, Qt::UTC); }
    std::int64_t now = 0;
};

// One port (COM1) whose device is the simulated 7300; replies arrive when
// their delays have passed on the virtual clock.
class MemorySerialLibrary : public quarn::platform::SerialLibrary {
public:
    MemorySerialLibrary(quarn::test::SimProtocol& protocol, VirtualClock& clock) : protocol_(protocol), clock_(clock) {}

    bool slotAvailable(int slot) override { return !open_[static_cast<std::size_t>(slot)]; }
    int open(int slot, int portIndex, int, int) override {
        if (portIndex != 0) return quarn::platform::kSerialNoSuchPort;
        open_[static_cast<std::size_t>(slot)] = true;
        return quarn::platform::kSerialOk;
    }
    int close(int slot) override {
        open_[static_cast<std::size_t>(slot)] = false;
        return quarn::platform::kSerialOk;
    }
    int setLine(int, int, int, int, int, int) override { return quarn::platform::kSerialOk; }
    void setCustomRate(int) override {}
    int setWaitMode(int, int) override { return quarn::platform::kSerialOk; }
    int write(int, int count, const void* bytes) override {
        deliver(std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(count)));
        return count;
    }
    int writeString(int, const char* text) override {
        deliver(text);
        return static_cast<int>(std::strlen(text));
    }
    int read(int, int count, void* buffer) override {
        arrive();
        const int n = std::min(count, static_cast<int>(incoming_.size()));
        std::copy(incoming_.begin(), incoming_.begin() + n, static_cast<char*>(buffer));
        incoming_.erase(incoming_.begin(), incoming_.begin() + n);
        return n;
    }
    int bytesWaiting(int) override {
        arrive();
        return static_cast<int>(incoming_.size());
    }
    // The wait passes on the virtual clock: it ends when the next reply is due
    // or when the time is over.
    int waitForBytes(int slot, int timeoutMs) override {
        arrive();
        if (incoming_.empty()) {
            const std::int64_t end = clock_.now + std::max(timeoutMs, 0);
            clock_.now = pending_.empty() ? end : std::min(end, std::max(clock_.now, pending_.front().due));
        }
        return bytesWaiting(slot);
    }
    int purge(int) override {
        incoming_.clear();
        return quarn::platform::kSerialOk;
    }
    int modemLine(int, quarn::platform::ModemLine) override { return quarn::platform::kSerialOk; }

private:
    struct Pending {
        std::string bytes;
        std::int64_t due;
    };
    void deliver(const std::string& bytes) {
        quarn::test::SimReplies replies;
        protocol_.onBytesReceived(bytes, replies);
        std::int64_t due = std::max(clock_.now, pending_.empty() ? 0 : pending_.back().due);
        for (const auto& item : replies.items) {
            due += item.delayMs;
            pending_.push_back({item.bytes, due});
        }
    }
    void arrive() {
        while (!pending_.empty() && pending_.front().due <= clock_.now) {
            incoming_.insert(incoming_.end(), pending_.front().bytes.begin(), pending_.front().bytes.end());
            pending_.pop_front();
        }
    }

    quarn::test::SimProtocol& protocol_;
    VirtualClock& clock_;
    bool open_[quarn::platform::kSerialSlotCount] = {};
    std::deque<Pending> pending_;
    std::deque<char> incoming_;
};

std::int16_t int16At(const std::uint8_t* p) {
    std::int16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::vector<ProbeStep> stepsOf(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t stepBytes = 12;
    std::vector<ProbeStep> steps;
    for (std::size_t at = 0; at + stepBytes <= size; at += stepBytes) {
        const std::uint8_t* b = data + at;
        ProbeStep step;
        step.x = int16At(b) * 0.1;
        step.y = int16At(b + 2) * 0.1;
        step.z = 1500.0 + int16At(b + 4) * 0.1;
        step.status = b[6] < 224 ? 0x1000u : static_cast<unsigned>(b[6]) * 0x101u;
        step.button = b[7] & 1;
        if (b[7] & 2) step.x = std::numeric_limits<double>::quiet_NaN();
        step.u = {static_cast<std::int8_t>(b[8]) / 127.0, static_cast<std::int8_t>(b[9]) / 127.0,
                  static_cast<std::int8_t>(b[10]) / 127.0};
        steps.push_back(step);
    }
    return steps;
}

bool keepsSpacing(const std::vector<XYZ::vector3>& points, double spacing) {
    for (std::size_t i = 1; i < points.size(); ++i)
        if (XYZ::distance(points[i], points[i - 1]) < spacing * (1 - 1e-9)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    setenv("QUARN_SERIAL_PORTS", "/dev/quarn-fuzz-probe", 1);
    new QCoreApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<ProbeStep> steps = stepsOf(data, size);
    if (steps.empty()) return 0;
    VirtualClock clock;
    quarn::platform::setClockSeam(&clock);
    quarn::test::ScriptedProbe7300 device(steps);
    MemorySerialLibrary library(device, clock);
    quarn::platform::setSerialLibrary(&library);
    {
        quarn::tracker_Quarn front;
        KZ::status opened;
        front.open(opened);
        if (opened.is_okay() && front.ConnectProbe()) {
            std::vector<XYZ::vector3> points;
            int kept = quarn::ProbeSamplePoints(front, points, 0.01, nullptr, nullptr, data[0] & 1);
            if (kept != (kept < 0 ? -2 : static_cast<int>(points.size())) || !keepsSpacing(points, 0.01)) std::abort();
            if (front.isProbeReady() || front.ConnectProbe()) {
                kept = quarn::ProbeSamplePointsForALocation(front, points, 0.005, nullptr, nullptr);
                if (kept != (kept < 0 ? -2 : static_cast<int>(points.size()))) std::abort();
            }
            for (int reading = 0; reading < 4 && (front.isProbeReady() || front.ConnectProbe()); ++reading) {
                bool released = false;
                const int position = quarn::ProbeMenuIndex(front, 3, XYZ::vector3(0.0, 1.0, 0.0), released);
                if (position < -2 || position > 2) std::abort();
            }
        }
        front.close();
    }
    quarn::platform::setSerialLibrary(nullptr);
    quarn::platform::setClockSeam(nullptr);
    return 0;
}
