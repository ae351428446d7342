/*
 * Plays a test script in place of a real probe. Each sampling call takes the front Run off runs,
 * and each menu reading takes the front MenuAnswer off menuAnswers. Meanwhile runCalls,
 * menuCounts, connects and standbys record what the page asked. Sampling answers -2 until connect
 * has set active from connectAnswer, and both connect and standby clear lostTracker. The onRun and
 * onMenuReading hooks let a test act in the middle of a call, such as pressing Stop or losing the
 * tracker.
 */
#include "tests/digitizing/pages/scripted_probe.h"

#include <gtest/gtest.h>

namespace quarn::test {

bool ScriptedProbe::connect() {
    ++connects;
    lostTracker.clear();
    active = connectAnswer;
    return connectAnswer;
}

void ScriptedProbe::standby() {
    ++standbys;
    lostTracker.clear();
    active = false;
}

int ScriptedProbe::samplePoints(std::vector<XYZ::vector3>& points, double distance, const ProbePointCallback& callback,
                                QObject* page, bool reorder) {
    runCalls.push_back({true, distance, reorder});
    return play(points, callback, page, reorder, true);
}

int ScriptedProbe::samplePointsForALocation(std::vector<XYZ::vector3>& points, double distance,
                                            const ProbePointCallback& callback, QObject* page) {
    runCalls.push_back({false, distance, false});
    return play(points, callback, page, false, false);
}

int ScriptedProbe::play(std::vector<XYZ::vector3>& points, const ProbePointCallback& callback, QObject* page,
                        bool reorder, bool stopOnNo) {
    if (!active) return -2;
    points.clear();
    if (runs.empty()) {
        ADD_FAILURE() << "the script has no sampling run left";
        return -2;
    }
    const Run run = runs.front();
    runs.pop_front();
    if (onRun) onRun();
    if (!active) return -2;  // lost while it waited
    if (run.stopWhileWaiting) {
        if (pressStop) pressStop();
        return 0;
    }
    for (const XYZ::vector3& point : run.points) {
        points.push_back(point);
        // The callback gets the point rotated when reorder is set, e.g. {0.1, 0.2, 1.5} is handed
        // as {1.5, 0.1, 0.2}, while points keeps the original order.
        const XYZ::vector3 handed = reorder ? XYZ::vector3{point.z, point.x, point.y} : point;
        // A callback that returns false ends only a trace run (stopOnNo); a location run keeps
        // feeding points. The index passed is zero-based.
        if (callback && !callback(static_cast<int>(points.size()) - 1, handed, page) && stopOnNo) break;
    }
    if (run.fails) {
        points.clear();
        return -2;
    }
    return static_cast<int>(points.size());
}

int ScriptedProbe::menuIndex(int count, bool& released) {
    menuCounts.push_back(count);
    if (onMenuReading) onMenuReading();
    if (!lostTracker.isEmpty()) return -2;
    if (menuAnswers.empty()) {
        ADD_FAILURE() << "the script has no menu answer left";
        released = true;
        return 0;
    }
    const MenuAnswer answer = menuAnswers.front();
    menuAnswers.pop_front();
    // A not-ready answer returns before released is touched, so any released flag scripted with -2
    // is ignored.
    if (answer.position == -2) return -2;
    released = answer.position >= 0 && answer.released;
    return answer.position;
}

}  // namespace quarn::test
