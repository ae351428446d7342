#pragma once
// The real clock, except where waiting in real time would only wait for nothing:
// - a pause of half a second or more passes at once: the drivers' settling pauses
//   after a close (nothing is read after them);
// - once a test says that the simulated trackers have nothing more to say
//   (runFastWhileIdle), time runs fast while every one of them is idle
//   (SimulatedTracker::allIdle): the rest of a pause passes at once and each poll
//   lets time run speedUp times as fast, so that a time-out costs little wall time.
//   Each sleep first sleeps a short real guard. A simulator is idle only while no
//   byte is on its way in either direction and no reply is queued, so only a reply
//   that the test thread itself has yet to queue can come too late.
// - a pause of replyPauseFromMs or more, which a driver takes to let the device
//   answer, ends only once the simulators have answered what they were sent
//   (SimulatedTracker::waitUntilAllCaughtUp), so that a busy machine that has not yet given
//   the simulator's thread its turn does not look like a silent device.
// Installed for its lifetime.

#include "platform/clock.h"
#include "tests/tracker/sim/simulated_tracker.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace quarn::test {

class PauseSkippingClock : public platform::ClockSeam {
public:
    static constexpr int skippedFromMs = 500;
    static constexpr int guardMs = 10;
    static constexpr int speedUp = 20;
    static constexpr int replyPauseFromMs = 20;
    static constexpr int catchUpLimitMs = 5000;

    PauseSkippingClock() { platform::setClockSeam(this); }
    ~PauseSkippingClock() override { platform::setClockSeam(nullptr); }
    PauseSkippingClock(const PauseSkippingClock&) = delete;
    PauseSkippingClock& operator=(const PauseSkippingClock&) = delete;

    std::int64_t monotonicMs() override {
        const auto real = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::milliseconds>(real).count() + skipped_.load();
    }
    void runFastWhileIdle(bool fast) { fast_ = fast; }
    // Runs `call` with time running fast while the simulators are idle. For
    // calls whose every reply comes from the simulators' protocols, with nothing
    // for the test thread to add meanwhile: an open, whose scan waits out the
    // identification of each driver on a port that holds the other tracker.
    template <typename Call>
    void runFast(Call&& call) {
        const bool was = fast_.exchange(true);
        call();
        fast_ = was;
    }

    void sleepMs(int ms) override {
        if (ms >= skippedFromMs) {
            skipped_ += ms;
            return;
        }
        if (ms >= replyPauseFromMs) {
            sleepFor(ms);
            SimulatedTracker::waitUntilAllCaughtUp(catchUpLimitMs);
            return;
        }
        sleepFor(ms);
    }
    QDateTime currentDateTime() override { return QDateTime::currentDateTimeUtc().addMSecs(skipped_.load()); }

    // Milliseconds that passed without waiting for them.
    std::int64_t skippedMs() const { return skipped_.load(); }

private:
    void sleepFor(int ms) {
        if (!fast_) {
            if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            return;
        }
        for (int left = ms; left > 0;) {
            const int step = std::min(left, guardMs);
            std::this_thread::sleep_for(std::chrono::milliseconds(step));
            left -= step;
            if (left > 0 && SimulatedTracker::allIdle(guardMs)) {
                skipped_ += left;
                return;
            }
        }
        if (ms > 0 && SimulatedTracker::allIdle(guardMs)) skipped_ += static_cast<std::int64_t>(ms) * (speedUp - 1);
    }

    std::atomic<std::int64_t> skipped_{0};
    std::atomic<bool> fast_{false};
};

}  // namespace quarn::test
