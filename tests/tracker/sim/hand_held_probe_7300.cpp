/*
 * Simulates both the tracker side and the hand side of a hand-held probe test. HandHeldProbe7300
 * watches the program's commands for the continuous-output switch. ProbeHand sends frames into the
 * SimulatedTracker: one at each move, press or release, plus repeats of the current pose from its
 * own thread while output is on. One mutex guards all ProbeHand state, and its condition variable
 * wakes both the repeat thread and waitForFrames.
 */
#include "tests/tracker/sim/hand_held_probe_7300.h"

#include "tests/tracker/sim/simulated_tracker.h"

#include <cstdio>

namespace quarn::test {

// Commands end in a carriage return and may arrive split across reads, so the unfinished tail
// stays in partial_. For example, "b" followed by "1" and a carriage return yields the command b1
// and turns streaming on.
void HandHeldProbe7300::onBytesReceived(const std::string& bytes, SimReplies& replies) {
    T7300Sim::onBytesReceived(bytes, replies);
    partial_ += bytes;
    std::size_t end = 0;
    while ((end = partial_.find('\r')) != std::string::npos) {
        const std::string command = partial_.substr(0, end);
        partial_.erase(0, end + 1);
        if (command == "b1") streaming_ = true;
        if (command == "b0") streaming_ = false;
    }
}

namespace {

// A tracker streams a frame every few milliseconds; a trace repeats slowly.
constexpr std::chrono::milliseconds streamGap{30};
constexpr std::chrono::milliseconds traceGap{400};

std::string toolLine(const XYZ::vector3& mm, const XYZ::vector3& axis) {
    char line[160];
    // The 7300 reports millimetres to a tenth; the probe's second axis is not used.
    std::snprintf(line, sizeof line, "B %.1f %.1f %.1f 1000 %.3f %.3f %.3f 0.000 0.000 1.000\n", mm.x, mm.y, mm.z,
                  axis.x, axis.y, axis.z);
    return line;
}

}  // namespace

// thread_ is declared last, so the repeat thread starts only after every other member, lastFrame_
// included, has been set.
ProbeHand::ProbeHand(SimulatedTracker& sim, const HandHeldProbe7300& tracker)
    : sim_(sim), tracker_(tracker), lastFrame_(std::chrono::steady_clock::now()), thread_([this] { repeat(); }) {}

ProbeHand::~ProbeHand() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void ProbeHand::press() {
    std::lock_guard<std::mutex> lock(mutex_);
    button_ = 1;
    sendFrame(pose_);
}

void ProbeHand::release() {
    std::lock_guard<std::mutex> lock(mutex_);
    button_ = 0;
    sendFrame(pose_);
}

// The point is scaled from metres to millimetres and sent once. Clearing pose_ makes the repeats
// that follow report the probe out of sight.
void ProbeHand::touch(const XYZ::vector3& point) {
    std::lock_guard<std::mutex> lock(mutex_);
    pose_.clear();
    sendFrame(toolLine(1000.0 * point, XYZ::xAxis));
}

void ProbeHand::tilt(const XYZ::vector3& axis) {
    std::lock_guard<std::mutex> lock(mutex_);
    pose_ = toolLine({0.0, 0.0, 1500.0}, axis);
    sendFrame(pose_);
}

void ProbeHand::outOfSight() {
    std::lock_guard<std::mutex> lock(mutex_);
    pose_.clear();
    sendFrame(pose_);
}

bool ProbeHand::waitForFrames(int count, int timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The target counts from the frames already sent, so frames sent before the call never satisfy
    // it.
    const long wanted = framesSent_ + count;
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return framesSent_ >= wanted; });
}

void ProbeHand::sendFrame(const std::string& line) {
    sim_.send(line + "__ " + std::to_string(button_) + "\n");
    lastFrame_ = std::chrono::steady_clock::now();
    ++framesSent_;
    changed_.notify_all();
}

std::chrono::milliseconds ProbeHand::repeatGap() const {
    // Button 1 with an empty pose_ gives 400 ms between repeats; every other case gives 30 ms.
    return button_ != 0 && pose_.empty() ? traceGap : streamGap;
}

void ProbeHand::repeat() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        // The deadline is fixed when the call is made. A move notifies but does not satisfy the
        // predicate, so the wait runs to the old deadline, and the check below recomputes the
        // deadline from the new lastFrame_.
        changed_.wait_until(lock, lastFrame_ + repeatGap(), [&] { return stopping_; });
        if (stopping_) return;
        if (std::chrono::steady_clock::now() < lastFrame_ + repeatGap()) continue;
        if (tracker_.streaming()) {
            sendFrame(pose_);
        } else {
            // With output off nothing is sent, but the clock restarts so the loop sleeps a full
            // gap rather than spinning.
            lastFrame_ = std::chrono::steady_clock::now();
        }
    }
}

}  // namespace quarn::test
