#pragma once
// The Kro probe as the capture pages reach it: connected for a capture, put on
// standby after it, sampled while its button is held, and pointed at one of a
// few on-screen choices. The program's probe is the tracker front; tests put a
// scripted probe in its place.

#include "foundation/vector3.h"
#include "tracker/probe_sampling.h"

#include <QString>

#include <vector>

class QObject;

namespace quarn {

class tracker_Quarn;

class KroProbe {
public:
    virtual ~KroProbe() = default;

    // Makes the probe a tracked body of the connected tracker and starts it;
    // false when no tracker is connected or the probe cannot be set up.
    virtual bool connect() = 0;
    // Stops the probe; a sampler waiting for the button or sampling a hold ends.
    virtual void standby() = 0;

    // Points at least `distance` m apart while the button is held; the callback
    // gets each kept point, as (z, x, y) when `reorder` is set, and ends the
    // sampling by answering false. Returns the number of points, or a negative
    // number when the probe is not active or failed during the hold (the points
    // are then emptied).
    virtual int samplePoints(std::vector<XYZ::vector3>& points, double distance, const ProbePointCallback& callback,
                             QObject* page, bool reorder) = 0;
    // As samplePoints, but keeps the points within `distance` m of the last kept
    // one: the probe held still on one spot. The callback's answer is not used.
    virtual int samplePointsForALocation(std::vector<XYZ::vector3>& points, double distance,
                                         const ProbePointCallback& callback, QObject* page) = 0;

    // Which of `count` menu positions the probe points at (0 at the far end of
    // the menu axis' opposite), -1 when the probe gave no usable reading and -2
    // when it is not ready. `released` is set when the button went up since the
    // previous reading and left as it was when the probe is not ready.
    virtual int menuIndex(int count, bool& released) = 0;

    // The name of the tracker whose connection went away while the probe was
    // connected; empty while it answers and after standby.
    virtual QString lostTrackerName() const = 0;
};

// The probe on the program's tracker front.
class TrackerKroProbe : public KroProbe {
public:
    explicit TrackerKroProbe(tracker_Quarn& tracker) : tracker_(tracker) {}

    bool connect() override;
    void standby() override;
    int samplePoints(std::vector<XYZ::vector3>& points, double distance, const ProbePointCallback& callback,
                     QObject* page, bool reorder) override;
    int samplePointsForALocation(std::vector<XYZ::vector3>& points, double distance, const ProbePointCallback& callback,
                                 QObject* page) override;
    // Points along the opposite of the front's third axis.
    int menuIndex(int count, bool& released) override;
    QString lostTrackerName() const override;

private:
    tracker_Quarn& tracker_;
    bool connected_ = false;
};

}  // namespace quarn
