#pragma once
// A simulated 7300 whose probe tool follows a script, one step a frame: where
// the probe is, how it is tilted and whether its button is held.

#include "foundation/vector3.h"
#include "tests/tracker/sim/t7300_sim.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace quarn::test {

// One frame of the probe: the tool's pose (mm), the device status and the button.
struct ProbeStep {
    double x = 0.0, y = 0.0, z = 1500.0;
    unsigned status = 0x1000;  // okay
    int button = 0;
    XYZ::vector3 u{1.0, 0.0, 0.0};
};

inline ProbeStep pressedAt(double x, unsigned status = 0x1000) {
    return {x, 0.0, 1500.0, status, 1};
}
inline ProbeStep releasedAt(double x) {
    return {x, 0.0, 1500.0, 0x1000, 0};
}

// The probe tool is letter B, the probe's slot on the 7300. The button reaches a
// tool datum through the number of the frame end before it, so each frame end
// carries the next step's button. The burst ends with the script: reads after
// it time out.
class ScriptedProbe7300 : public T7300Sim {
public:
    explicit ScriptedProbe7300(std::vector<ProbeStep> steps) : script(std::move(steps)) {
        frameExtra = "@probe\n";
        burstFrames = static_cast<int>(script.size());
        burstGapMs = 15;
    }
    void onBytesReceived(const std::string& bytes, SimReplies& replies) override {
        SimReplies frames;
        T7300Sim::onBytesReceived(bytes, frames);
        for (SimReplies::Item& item : frames.items) {
            rewrite(item.bytes);
            replies.items.push_back(item);
        }
    }

    std::vector<ProbeStep> script;

private:
    void rewrite(std::string& frame) {
        const std::size_t tool = frame.find("@probe\n");
        if (tool == std::string::npos) return;
        const ProbeStep& step = script[std::min(next_, script.size() - 1)];
        char line[200];
        std::snprintf(line, sizeof line, "B %.1f %.1f %.1f %4X %.3f %.3f %.3f 0.000 0.000 1.000\n", step.x, step.y,
                      step.z, step.status, step.u.x, step.u.y, step.u.z);
        frame.replace(tool, 7, line);
        ++next_;
        const std::size_t end = frame.rfind("__ ");
        if (end != std::string::npos) {
            const int button = next_ < script.size() ? script[next_].button : 0;
            frame.replace(end, frame.find('\n', end) - end, "__ " + std::to_string(button));
        }
    }
    std::size_t next_ = 0;
};

}  // namespace quarn::test
