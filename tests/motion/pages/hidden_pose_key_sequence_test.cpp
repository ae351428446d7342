/*
 * Feeds each case's key codes to a fresh HiddenPoseKeySequence, counts how often press() returns
 * true, and then checks count(), the number of keys matched so far.
 */
#include "motion/pages/hidden_pose_key_sequence.h"

#include <gtest/gtest.h>
#include <Qt>

#include <vector>

namespace quarn {
namespace {

TEST(HiddenPoseKeySequence, OpensOnlyOnTheWholeSequence) {
    using K = Qt::Key;
    const std::vector<int> full = {K::Key_F9,  K::Key_F9,   K::Key_PageDown, K::Key_PageDown, K::Key_Home,
                                   K::Key_End, K::Key_Home, K::Key_End,      K::Key_Q,        K::Key_W};
    const auto with = [&](std::vector<int> before, std::vector<int> after) {
        before.insert(before.end(), after.begin(), after.end());
        return before;
    };
    struct Case {
        const char* name;
        std::vector<int> keys;
        int opened;
        int count;
    };
    // These cases fix the reset rules. Finishing all ten keys sets count back to 0. A wrong key
    // drops it to 0, except F9, which restarts it at 1. Any further F9 after the first two holds
    // it at 2, so four F9 and a PgDn reach 3. A second Q where W belongs ends at 0.
    const std::vector<Case> cases = {
        {"the sequence", full, 1, 0},
        {"a third F9 keeps it alive", with({K::Key_F9}, full), 1, 0},
        {"twice in a row", with(full, full), 2, 0},
        {"F9 PgDn starts over", {K::Key_F9, K::Key_PageDown}, 0, 0},
        {"a wrong key then F9 restarts at one",
         {K::Key_F9, K::Key_F9, K::Key_PageDown, K::Key_PageDown, K::Key_X, K::Key_F9},
         0,
         1},
        {"more F9 keep it at two", {K::Key_F9, K::Key_F9, K::Key_F9, K::Key_F9, K::Key_PageDown}, 0, 3},
        {"Q twice at the end", with(std::vector<int>(full.begin(), full.end() - 1), {K::Key_Q}), 0, 0},
        {"nine keys", std::vector<int>(full.begin(), full.end() - 1), 0, 9},
    };
    for (const Case& c : cases) {
        HiddenPoseKeySequence sequence;
        int opened = 0;
        for (int key : c.keys) opened += sequence.press(key) ? 1 : 0;
        EXPECT_EQ(opened, c.opened) << c.name;
        EXPECT_EQ(sequence.count(), c.count) << c.name;
    }
}

}  // namespace
}  // namespace quarn
