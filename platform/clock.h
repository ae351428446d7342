#pragma once
// Time as the program sees it: a monotonic millisecond clock for intervals and
// rate limits, a sleep, and the wall-clock date. Tests replace all three with a seam.

#include <QDateTime>

#include <cstdint>

namespace quarn::platform {

std::int64_t monotonicMs();
void sleepMs(int ms);
QDateTime currentDateTime();

class ClockSeam {
public:
    virtual ~ClockSeam() = default;
    virtual std::int64_t monotonicMs() = 0;
    virtual void sleepMs(int ms) = 0;
    virtual QDateTime currentDateTime() = 0;
};

// nullptr restores the real clock. The seam is not owned.
void setClockSeam(ClockSeam* seam);

}  // namespace quarn::platform
