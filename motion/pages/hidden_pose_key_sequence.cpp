/*
 * Tracks progress through a fixed ten-key sequence: count_ is the index of the next expected key,
 * press returns true only when the last key completes the sequence, and uses tells whether a key
 * belongs to it.
 */
#include "motion/pages/hidden_pose_key_sequence.h"

#include <Qt>

#include <algorithm>

namespace quarn {

const std::array<int, 10>& HiddenPoseKeySequence::keys() {
    static const std::array<int, 10> sequence = {Qt::Key_F9,   Qt::Key_F9,  Qt::Key_PageDown, Qt::Key_PageDown,
                                                 Qt::Key_Home, Qt::Key_End, Qt::Key_Home,     Qt::Key_End,
                                                 Qt::Key_Q,    Qt::Key_W};
    return sequence;
}

bool HiddenPoseKeySequence::uses(int key) {
    return std::find(keys().begin(), keys().end(), key) != keys().end();
}

bool HiddenPoseKeySequence::press(int key) {
    const int last = static_cast<int>(keys().size()) - 1;
    if (key == keys()[static_cast<std::size_t>(count_)]) {
        if (count_ == last) {
            count_ = 0;
            return true;
        }
        ++count_;
        return false;
    }
    // A third F9 after two keeps the sequence alive; any other F9 starts it over.
    if (count_ == 2 && key == Qt::Key_F9) return false;
    // Any other wrong key resets to 0, while a stray F9 counts as the first key of a new try.
    count_ = key == Qt::Key_F9 ? 1 : 0;
    return false;
}

}  // namespace quarn
