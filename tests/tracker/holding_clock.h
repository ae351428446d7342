#pragma once
// The pause-skipping clock that can also hold the program up, as a busy laptop
// or a SIGSTOP does: after holdOtherThread(ms), the next thread other than the
// one that asked to read the clock is held there for ms of real time before it
// gets its answer. Whatever that thread was doing - computing a deadline,
// checking one, between two reads - it resumes late, the way a stopped process
// finds itself. Tests of the capture ask from the interface thread, so the
// capture's reader thread is the one held.

#include "tests/tracker/pause_skipping_clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace quarn::test {

class HoldingClock : public PauseSkippingClock {
public:
    HoldingClock() = default;

    void holdOtherThread(int ms) {
        asker_ = std::this_thread::get_id();
        holdMs_ = ms;
    }
    // Holds carried out so far.
    int holds() const { return holds_.load(); }

    std::int64_t monotonicMs() override {
        if (holdMs_.load() > 0 && std::this_thread::get_id() != asker_) {
            const int ms = holdMs_.exchange(0);
            if (ms > 0) {
                // The stall itself, not a wait for something: the held thread
                // is meant to lose this much real time.
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                ++holds_;
            }
        }
        return PauseSkippingClock::monotonicMs();
    }

private:
    std::atomic<std::thread::id> asker_{};
    std::atomic<int> holdMs_{0};
    std::atomic<int> holds_{0};
};

}  // namespace quarn::test
