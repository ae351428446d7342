/*
 * Reads tracker frames on a thread of its own and queues every read that has an outcome, under a
 * mutex. The owner is woken through readsWaiting once per batch: take empties the queue and
 * re-arms that call. Reading ends at stop, at an ended read, or when the stream stops, which
 * queues a final streamStopped read. start stops any earlier thread first.
 */
#include "motion/capture_reader.h"

namespace quarn {

CaptureReader::CaptureReader(MarkerFrameSource& source, double readSeconds, std::function<void()> readsWaiting)
    : source_(source), readSeconds_(readSeconds), readsWaiting_(std::move(readsWaiting)) {}

CaptureReader::~CaptureReader() {
    stop();
}

void CaptureReader::start() {
    stop();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = false;
        notified_ = false;
    }
    thread_ = std::thread([this] { run(); });
}

void CaptureReader::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    if (thread_.joinable()) thread_.join();
}

void CaptureReader::take(std::deque<Read>& reads) {
    reads.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    std::swap(reads, queued_);
    // Cleared under the lock, so that the next queued read calls readsWaiting again.
    notified_ = false;
}

bool CaptureReader::queue(Read read) {
    bool notify = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return false;  // a read finished after the stop is not part of the capture
        queued_.push_back(std::move(read));
        notify = !notified_;
        notified_ = true;
    }
    // The call is made outside the lock, so readsWaiting may call take without a deadlock.
    if (notify && readsWaiting_) readsWaiting_();
    return true;
}

void CaptureReader::run() {
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) return;
        }
        if (!source_.isStreaming()) {
            Read stopped;
            stopped.streamStopped = true;
            queue(stopped);
            return;
        }
        Read read;
        source_.readMarkerFrame(read.status, read.frame, readSeconds_);
        // A read without an outcome (nothing whole yet) tells the controller nothing.
        const KZ::status s = read.status;
        if (!s.is_okay() && !s.is_warning() && !s.is_ended() && !s.is_failure()) continue;
        const bool ended = read.status.is_ended();
        if (!queue(std::move(read)) || ended) return;
    }
}

}  // namespace quarn
