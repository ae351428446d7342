#pragma once
// The pause-skipping clock that can also hold the program up, as a busy laptop
// or a SIGSTOP does: after holdOtherThread(stall), the next thread other than
// the one that asked to read the clock first runs `stall`, and gets its answer
// only once `stall` returns. Whatever that thread was doing - computing a
// deadline, checking one, between two reads - it resumes late, the way a
// stopped process finds itself. Tests of the capture ask from the interface
// thread, so the capture's reader thread is the one held; they end the stall
// on what the simulated tracker sent meanwhile, not after a time.

#include "tests/tracker/pause_skipping_clock.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace quarn::test {

class HoldingClock : public PauseSkippingClock {
public:
    HoldingClock() = default;

    void holdOtherThread(std::function<void()> stall) {
        std::lock_guard<std::mutex> lock(mutex_);
        asker_ = std::this_thread::get_id();
        stall_ = std::move(stall);
        armed_ = true;
    }
    // Holds carried out so far.
    int holds() const { return holds_.load(); }

    std::int64_t monotonicMs() override {
        if (armed_.load()) {
            std::function<void()> stall;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (armed_ && std::this_thread::get_id() != asker_) {
                    stall = std::move(stall_);
                    armed_ = false;
                }
            }
            if (stall) {
                stall();
                ++holds_;
            }
        }
        return PauseSkippingClock::monotonicMs();
    }

private:
    std::mutex mutex_;  // guards asker_ and stall_
    std::thread::id asker_;
    std::function<void()> stall_;
    std::atomic<bool> armed_{false};
    std::atomic<int> holds_{0};
};

}  // namespace quarn::test
