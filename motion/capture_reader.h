#pragma once
// Reads a capture's harness frames on a thread of its own, so that nothing the
// interface thread does (painting, a busy handler) costs the capture a tracker
// frame: every read with an outcome is queued in order for the controller,
// which takes the queue when it is told that reads wait. From start until stop
// returns, the source is the reader's alone.
//
// The reading ends by itself after an ended read, and when the source no
// longer streams (a stream stopped or a tracker gone): a last entry tells the
// controller so.

#include "foundation/status.h"
#include "motion/marker_frame_source.h"

#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace quarn {

class CaptureReader {
public:
    struct Read {
        KZ::status status;
        MarkerFrame frame;
        // The source no longer streamed; status and frame mean nothing.
        bool streamStopped = false;
    };

    // `readsWaiting` is called on the reader's thread when reads wait, and not
    // again until they are taken. Each read waits up to `readSeconds` for a frame.
    CaptureReader(MarkerFrameSource& source, double readSeconds, std::function<void()> readsWaiting);
    ~CaptureReader();
    CaptureReader(const CaptureReader&) = delete;
    CaptureReader& operator=(const CaptureReader&) = delete;

    // Starts reading; the source streams already.
    void start();
    // Ends the reading and returns once the thread is gone; reads still queued
    // stay to be taken. Safe more than once.
    void stop();

    // The reads queued since the last take, oldest first; `reads` is emptied first.
    void take(std::deque<Read>& reads);

private:
    void run();
    // False once the reading is to end.
    bool queue(Read read);

    MarkerFrameSource& source_;
    const double readSeconds_;
    const std::function<void()> readsWaiting_;
    std::thread thread_;

    std::mutex mutex_;  // guards everything below
    std::deque<Read> queued_;
    bool stopping_ = false;
    bool notified_ = false;  // readsWaiting called since the last take
};

}  // namespace quarn
