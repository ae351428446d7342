/*
 * Each function checks the atomic seam pointer first and, when one is set, hands the whole call to
 * it; otherwise it uses CLOCK_MONOTONIC, nanosleep or QDateTime. The pointer is read on every
 * call, so a change applies to the next call in any thread.
 */
#include "platform/clock.h"

#include <atomic>
#include <cerrno>
#include <ctime>

namespace quarn::platform {
namespace {
std::atomic<ClockSeam*> g_seam{nullptr};
}

std::int64_t monotonicMs() {
    if (ClockSeam* seam = g_seam.load()) return seam->monotonicMs();
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // 5 s and 250000000 ns give 5250 ms; the sub-millisecond rest is dropped.
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void sleepMs(int ms) {
    if (ClockSeam* seam = g_seam.load()) {
        seam->sleepMs(ms);
        return;
    }
    // A seam still receives zero or negative sleeps.
    if (ms <= 0) return;
    // 1500 ms becomes 1 s and 500000000 ns. nanosleep writes the unslept rest back into left, so a
    // retry sleeps only what remains.
    timespec left{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    // A signal must not cut the sleep short.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {}
}

QDateTime currentDateTime() {
    if (ClockSeam* seam = g_seam.load()) return seam->currentDateTime();
    return QDateTime::currentDateTime();
}

void setClockSeam(ClockSeam* seam) {
    g_seam.store(seam);
}

}  // namespace quarn::platform
