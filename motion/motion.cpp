/*
 * Keeps the capture's frames in a fixed ring of slotCount slots: head_ is the next slot to fill
 * and tail_ the oldest frame, head_ equal to tail_ means empty, so at most maxFrames are held.
 * Frame pointers are positions in frames_, and the next and previous walks move by slot index.
 * Per-marker seen counts follow every add and drop, and recountSeenMarkers rebuilds them after a
 * trim or copy.
 */
#include "motion/motion.h"

#include <cmath>

namespace quarn {

Motion::Motion()
    : KZ::serializable_base("Motion"),
      footCircle_(XYZ::origin, lateral_, 0.0),
      crankCircle_(XYZ::origin, lateral_, 0.0) {
    // Slots are made as the first frames fill them; the room is kept from the start
    // so a frame never moves.
    frames_.reserve(slotCount);
}

// Delegating first gives an empty, reserved ring; both circles get radius 0 and the foot circle
// sits on the copied origin, so no fitted geometry carries over.
Motion::Motion(const Motion& other) : Motion() {
    setAxes(other.upward_, other.forward_);
    analysisOrigin_ = other.analysisOrigin_;
    footCircle_ = XYZ::circle(analysisOrigin_, lateral_, 0.0);
    crankCircle_ = XYZ::circle(other.crankCircle_.center(), lateral_, 0.0);
    pedalSpindleOffset_ = other.pedalSpindleOffset_;
    viewedSide = other.viewedSide;
    vFindPedalSpindle = other.vFindPedalSpindle;
    title = other.title;
    notes = other.notes;
    watts = other.watts;
    for (const MotionFrame* f = other.firstFrame(); f != nullptr; f = other.nextFrame(f)) addFrame(*f);
    recountSeenMarkers();
}

Motion::~Motion() = default;

int Motion::frameCount() const {
    // After wrapping, e.g. tail_ 5590 and head_ 10, the count is 5600 - 5580 = 20.
    return head_ >= tail_ ? head_ - tail_ : slotCount - (tail_ - head_);
}

MotionFrame* Motion::firstFrame() {
    return head_ == tail_ ? nullptr : &frames_[static_cast<std::size_t>(tail_)];
}

const MotionFrame* Motion::firstFrame() const {
    return const_cast<Motion*>(this)->firstFrame();
}

MotionFrame* Motion::lastFrame() {
    return head_ == tail_ ? nullptr : &frames_[static_cast<std::size_t>(retreat(head_))];
}

const MotionFrame* Motion::lastFrame() const {
    return const_cast<Motion*>(this)->lastFrame();
}

MotionFrame* Motion::nextFrame(const MotionFrame* frame) {
    if (frame == nullptr) return nullptr;
    const int next = advance(slotOf(frame));
    // Null on reaching head_, the empty slot just past the newest frame.
    return next == head_ ? nullptr : &frames_[static_cast<std::size_t>(next)];
}

const MotionFrame* Motion::nextFrame(const MotionFrame* frame) const {
    return const_cast<Motion*>(this)->nextFrame(frame);
}

MotionFrame* Motion::previousFrame(const MotionFrame* frame) {
    if (frame == nullptr) return nullptr;
    const int slot = slotOf(frame);
    return slot == tail_ ? nullptr : &frames_[static_cast<std::size_t>(retreat(slot))];
}

const MotionFrame* Motion::previousFrame(const MotionFrame* frame) const {
    return const_cast<Motion*>(this)->previousFrame(frame);
}

MotionFrame& Motion::frameAt(int index) {
    const int count = frameCount();
    if (index < 0) index += count;
    // With 10 frames: 3 gives the fourth, 12 the newest, -1 the newest, and -15 becomes -5 and
    // then the oldest.
    if (index >= count) index = count - 1;
    if (index < 0) index = 0;
    return frames_[static_cast<std::size_t>((tail_ + index) % slotCount)];
}

const MotionFrame& Motion::frameAt(int index) const {
    return const_cast<Motion*>(this)->frameAt(index);
}

int Motion::addFrame(const MotionFrame& frame) {
    const int slot = head_;
    head_ = advance(head_);
    // Advancing head_ onto tail_ would make a full ring look empty, so the oldest frame's counts
    // are removed and tail_ moves on.
    if (head_ == tail_) {  // full: the oldest frame gives way
        countFrame(frames_[static_cast<std::size_t>(tail_)], -1);
        tail_ = advance(tail_);
    }
    const auto index = static_cast<std::size_t>(slot);
    // Slots are created only while the ring first fills, when the slot index equals
    // frames_.size(); the reserve keeps earlier frames from moving.
    MotionFrame& stored = index < frames_.size() ? (frames_[index] = frame) : frames_.emplace_back(frame);
    countFrame(stored, +1);
    return frameCount();
}

void Motion::clearFrames() {
    head_ = tail_ = 0;
    seenCount_.fill(0);
    allSeenCount_ = 0;
}

int Motion::trimToSeconds(double seconds) {
    const MotionFrame* newest = lastFrame();
    if (newest == nullptr) return 0;
    const double limit = newest->frameTime() - seconds;
    for (const MotionFrame* f = newest; f != nullptr; f = previousFrame(f)) {
        // Walking back from the newest, the first frame at or before the limit becomes the cut: 5
        // s with the newest at 12.0 s keeps frames after 7.0 s. When none is that old, nothing is
        // dropped.
        if (f->frameTime() <= limit) {
            tail_ = advance(slotOf(f));
            break;
        }
    }
    recountSeenMarkers();
    return frameCount();
}

int Motion::durationSeconds() const {
    if (frameCount() < 2) return 0;
    // Adding 0.5 before truncation rounds: a 3.6 s span gives 4.
    const double span = lastFrame()->frameTime() - firstFrame()->frameTime() + 0.5;
    // Non-finite or out-of-range spans give 0 rather than an undefined conversion to int.
    if (!std::isfinite(span) || std::fabs(span) >= 2147483647.0) return 0;
    return static_cast<int>(span);
}

void Motion::recountSeenMarkers() {
    seenCount_.fill(0);
    allSeenCount_ = 0;
    for (const MotionFrame* f = firstFrame(); f != nullptr; f = nextFrame(f)) countFrame(*f, +1);
}

void Motion::countFrame(const MotionFrame& frame, int sign) {
    for (int m = 0; m < harnessMarkerCount; ++m)
        if (frame.seen(m)) seenCount_[static_cast<std::size_t>(m)] += sign;
    if (frame.allSeen()) allSeenCount_ += sign;
}

void Motion::setAxes(const XYZ::vector3& upward, const XYZ::vector3& forward) {
    upward_ = upward;
    forward_ = forward;
    lateral();
}

XYZ::vector3 Motion::lateral() {
    lateral_ = XYZ::unitCross(upward_, forward_);
    return lateral_;
}

XYZ::circle Motion::crankCircle() const {
    return XYZ::circle::copyCenterAndRadius(crankCircle_);
}

XYZ::plane Motion::footCirclePlane() const {
    XYZ::plane p(XYZ::unitCross(footCircle_.semiAxisA(), footCircle_.semiAxisB()), footCircle_.center());
    // Facing away from the origin: in the analysis frame the normal then points from
    // the bike's middle to the captured leg, whichever side the tracker stood on.
    p.canonicalize();
    return p;
}

}  // namespace quarn
