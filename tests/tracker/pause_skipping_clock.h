#pragma once
// The real clock, except that a pause of half a second or more passes at once:
// the drivers' settling pauses after a close (nothing is read after them) cost
// no wall time, while every poll for bytes still waits in real time. Installed
// for its lifetime.

#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace quarn::test {

class PauseSkippingClock : public platform::ClockSeam {
public:
    static constexpr int skippedFromMs = 500;

    PauseSkippingClock() { platform::setClockSeam(this); }
    ~PauseSkippingClock() override { platform::setClockSeam(nullptr); }
    PauseSkippingClock(const PauseSkippingClock&) = delete;
    PauseSkippingClock& operator=(const PauseSkippingClock&) = delete;

    std::int64_t monotonicMs() override {
        const auto real = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::milliseconds>(real).count() + skipped_.load();
    }
    void sleepMs(int ms) override {
        if (ms >= skippedFromMs)
            skipped_ += ms;
        else if (ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    QDateTime currentDateTime() override { return QDateTime::currentDateTimeUtc().addMSecs(skipped_.load()); }

    // Milliseconds of pauses that passed at once.
    std::int64_t skippedMs() const { return skipped_.load(); }

private:
    std::atomic<std::int64_t> skipped_{0};
};

}  // namespace quarn::test
