#pragma once
// Pins the monotonic clock for a test and records the beeps it would have made.

#include "platform/clock.h"
#include "platform/gui/beeper.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace quarn::test {

class PinnedClockTest : public ::testing::Test, public platform::ClockSeam {
protected:
    void SetUp() override {
        platform::setClockSeam(this);
        platform::setBeepSeam([this](int hz, int ms) { beeps.emplace_back(hz, ms); });
    }
    void TearDown() override {
        platform::setBeepSeam({});
        platform::setClockSeam(nullptr);
    }
    std::int64_t monotonicMs() override { return nowMs; }
    void sleepMs(int ms) override { nowMs += ms; }
    QDateTime currentDateTime() override { return QDateTime::fromMSecsSinceEpoch(nowMs, Qt::UTC); }

    std::int64_t nowMs = 0;
    std::vector<std::pair<int, int>> beeps;  // frequency, duration
};

}  // namespace quarn::test
