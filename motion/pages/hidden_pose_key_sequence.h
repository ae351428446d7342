#pragma once
// Follows the key presses made in the knee tracing view and tells when the
// ten-key sequence that opens the hidden live-pose window has been typed.

#include <array>

namespace quarn {

class HiddenPoseKeySequence {
public:
    // F9 F9 PgDn PgDn Home End Home End Q W.
    static const std::array<int, 10>& keys();

    // Whether `key` is one of the sequence's keys.
    static bool uses(int key);

    // Advances with one pressed Qt key code; true when it completes the
    // sequence, which then starts over.
    bool press(int key);
    // Starts the sequence over.
    void reset() { count_ = 0; }
    // How many keys of the sequence have been typed so far.
    int count() const { return count_; }

private:
    int count_ = 0;
};

}  // namespace quarn
