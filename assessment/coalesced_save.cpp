/*
 * Throttles saves. request marks a change and tries at once: the first save, or one after
 * intervalMs has passed, runs immediately. Otherwise a single-shot timer fires when the interval
 * ends.
 */
#include "assessment/coalesced_save.h"

#include "platform/clock.h"

#include <algorithm>
#include <utility>

namespace quarn {

CoalescedSave::CoalescedSave(std::function<void()> save, int intervalMs, QObject* parent)
    : QObject(parent), save_(std::move(save)), intervalMs_(intervalMs) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &CoalescedSave::onTimer);
}

void CoalescedSave::request() {
    pending_ = true;
    onTimer();
}

void CoalescedSave::flush() {
    if (pending_) saveNow();
}

void CoalescedSave::onTimer() {
    if (!pending_) return;
    const std::int64_t sinceLast = platform::monotonicMs() - lastSaveMs_;
    if (!saved_ || sinceLast >= intervalMs_) {
        saveNow();
        return;
    }
    // An active timer is left alone, so later requests cannot push the save back. With intervalMs
    // 1000 and the last save 300 ms ago, it fires in 700 ms.
    if (!timer_.isActive()) timer_.start(static_cast<int>(std::max<std::int64_t>(1, intervalMs_ - sinceLast)));
}

void CoalescedSave::saveNow() {
    timer_.stop();
    // Cleared before save_ runs, so a change requested from inside save_ stays pending.
    pending_ = false;
    saved_ = true;
    lastSaveMs_ = platform::monotonicMs();
    save_();
}

}  // namespace quarn
