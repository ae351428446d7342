#pragma once
// A simulated 7300 whose probe a test moves by hand while the program streams,
// for whole-program tests where the program's pace is not known beforehand.
//
// Each move of the hand is one frame. Between moves the tracker keeps the
// stream alive with frames in which the probe is out of sight, so the program
// keeps each touched point once and never waits out its read time. The tool
// line of a frame carries the button of the frame end before it, so pressing
// and releasing send a frame of their own with the probe out of sight.

#include "foundation/vector3.h"
#include "tests/tracker/sim/t7300_sim.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace quarn::test {

// The 7300's side: the handshake and tool set-up of T7300Sim, no frames of its
// own; it notes whether continuous output is on.
class HandHeldProbe7300 : public T7300Sim {
public:
    HandHeldProbe7300() { burstFrames = 0; }
    void onBytesReceived(const std::string& bytes, SimReplies& replies) override;
    bool streaming() const { return streaming_; }

private:
    std::string partial_;
    std::atomic<bool> streaming_{false};
};

// The fitter's hand on the probe of a HandHeldProbe7300. Between moves the
// tracker repeats what it sees: the probe at rest in its last tilt, or nothing
// after a touch, so that a touched point is kept once. While the button is held
// out of sight (a trace) the repeats come slowly, so that touches never wait
// behind enough of them to be dropped as stale.
class ProbeHand {
public:
    ProbeHand(SimulatedTracker& sim, const HandHeldProbe7300& tracker);
    ~ProbeHand();
    ProbeHand(const ProbeHand&) = delete;
    ProbeHand& operator=(const ProbeHand&) = delete;

    void press();
    void release();
    // The probe tip seen at `point` (metres, tracker coordinates), once.
    void touch(const XYZ::vector3& point);
    // The probe seen at rest with its first axis along `axis`, until it moves:
    // how the menu is pointed at.
    void tilt(const XYZ::vector3& axis);
    // The probe out of the tracker's sight until it moves.
    void outOfSight();
    // Waits until `count` more frames were sent; false after the timeout.
    bool waitForFrames(int count, int timeoutMs);

private:
    void sendFrame(const std::string& toolLine);
    std::chrono::milliseconds repeatGap() const;
    void repeat();

    SimulatedTracker& sim_;
    const HandHeldProbe7300& tracker_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::chrono::steady_clock::time_point lastFrame_;
    long framesSent_ = 0;
    int button_ = 0;
    std::string pose_;  // the tool line repeated; empty while out of sight
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace quarn::test
