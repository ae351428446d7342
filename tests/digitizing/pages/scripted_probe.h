#pragma once
// A Kro probe that plays a script instead of reading a tracker: the points of
// each sampling run, a run that fails, Stop pressed while a run waits for the
// button, and the answers of the probe menu (position and release). Like the
// tracker's probe it samples only while connected, so after Stop or standby a
// run fails at once, and a lost tracker answers nothing until the next connect. Hooks let a test look at the page while
// a run or a menu is in progress, or press buttons there.

#include "digitizing/kro_probe.h"

#include <deque>
#include <functional>
#include <vector>

namespace quarn::test {

class ScriptedProbe : public KroProbe {
public:
    struct Run {
        std::vector<XYZ::vector3> points;  // handed on one by one
        bool fails = false;                // the points go out, then the run fails
        bool stopWhileWaiting = false;     // pressStop runs before the button goes down
    };
    struct MenuAnswer {
        int position;  // -1 no usable reading, -2 not ready
        bool released = false;
    };
    struct RunCall {
        bool trace;
        double distance;
        bool reorder;
    };

    bool connect() override;
    void standby() override;
    int samplePoints(std::vector<XYZ::vector3>& points, double distance, const ProbePointCallback& callback,
                     QObject* page, bool reorder) override;
    int samplePointsForALocation(std::vector<XYZ::vector3>& points, double distance, const ProbePointCallback& callback,
                                 QObject* page) override;
    // An exhausted script fails the test and releases on Skip, so no menu hangs.
    int menuIndex(int count, bool& released) override;
    QString lostTrackerName() const override { return lostTracker; }

    // The front reports that the tracker of this name went away.
    void loseTracker(const QString& name) {
        lostTracker = name;
        active = false;
    }

    bool connectAnswer = true;
    std::deque<Run> runs;
    std::deque<MenuAnswer> menuAnswers;

    // Called at the start of every run that the probe accepts.
    std::function<void()> onRun;
    // Called at every menu reading, before it is answered.
    std::function<void()> onMenuReading;
    // What Stop does: usually a click on the page's Stop button.
    std::function<void()> pressStop;

    bool active = false;
    QString lostTracker;
    int connects = 0;
    int standbys = 0;
    std::vector<RunCall> runCalls;
    std::vector<int> menuCounts;  // the count of each menu reading

private:
    int play(std::vector<XYZ::vector3>& points, const ProbePointCallback& callback, QObject* page, bool reorder,
             bool stopOnNo);
};

}  // namespace quarn::test
