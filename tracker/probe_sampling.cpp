/*
 * Implements the three probe-polling routines the probe pages use. Each reads the latest probe
 * datum from the tracker with a two-second wait, and treats a nonzero frame field as the button
 * being held. Two file-scope values are shared across calls. stopFlag is cleared when a sampling
 * run starts and set when one fails. lastButtonState lets ProbeMenuIndex detect a release between
 * successive calls. Both sampling runs first call waitForButton, then loop while the button stays
 * down.
 */
#include "tracker/probe_sampling.h"

#include "tracker/tracker3d_datum.h"
#include "tracker/tracker_quarn.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <optional>

namespace quarn {
namespace {

// Passed as the seconds argument of every GetLatestProbeDatum call in this file.
constexpr double readSeconds = 2.0;

// Set when a sampling run fails; a run clears it as it starts and stops while it is set.
bool stopFlag = false;
// The button state of the previous menu reading, for release detection.
int lastButtonState = 0;

// The datum's frame field carries the button state here; any nonzero value counts as held.
bool buttonHeld(const KZ::tracker3d_datum& datum) {
    return datum.frame != 0;
}

bool isFinite(const XYZ::vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Reads until the button goes down, the reads end or fail, or the probe stops.
void waitForButton(tracker_Quarn& tracker, KZ::status& status, KZ::tracker3d_datum& datum) {
    // If the probe is not ready on entry, no read happens and the caller's status and datum stay
    // as they were passed in.
    while (!stopFlag && tracker.isProbeReady()) {
        tracker.GetLatestProbeDatum(status, datum, readSeconds);
        if (status.is_ended() || status.is_failure() || buttonHeld(datum)) return;
    }
}

}  // namespace

int ProbeSamplePoints(tracker_Quarn& tracker, std::vector<XYZ::vector3>& points, double distance,
                      const ProbePointCallback& callback, QObject* page, bool reorder) {
    if (!tracker.isProbeReady()) return -2;
    stopFlag = false;
    points.clear();

    KZ::status status;
    KZ::tracker3d_datum datum;
    waitForButton(tracker, status, datum);
    if (status.is_ended()) return 0;

    // Starts far from any real position, so the first good reading always passes the distance
    // test.
    XYZ::vector3 lastKept{1e10, 1e10, 1e10};
    while (buttonHeld(datum) && !stopFlag) {
        // A stream end while the button is held returns the points gathered so far, without
        // clearing them.
        if (status.is_ended()) return static_cast<int>(points.size());
        if (status.is_failure()) break;
        // The gap is measured from the last kept point, not the last reading. With distance 0.01
        // and the last kept point at x=0, a reading at x=0.004 is skipped and one at x=0.012 is
        // kept.
        if (datum.status.is_okay() && XYZ::distance(datum.position, lastKept) >= distance) {
            const XYZ::vector3 point = datum.position;
            points.push_back(point);
            lastKept = point;
            if (callback) {
                // Only the callback's copy is reordered; points keeps the tracker's own (x, y, z).
                const XYZ::vector3 handed = reorder ? XYZ::vector3{point.z, point.x, point.y} : point;
                if (!callback(static_cast<int>(points.size()) - 1, handed, page)) break;
            }
        }
        if (!tracker.isProbeReady()) break;
        tracker.GetLatestProbeDatum(status, datum, readSeconds);
    }

    // A failed read with the button still down stops streaming and discards the points. If the
    // last datum shows the button up, the points gathered so far are returned instead.
    if (status.is_failure() && buttonHeld(datum) && !stopFlag) {
        stopFlag = true;
        tracker.stopStreaming();
        points.clear();
        return -2;
    }
    return static_cast<int>(points.size());
}

int ProbeSamplePointsForALocation(tracker_Quarn& tracker, std::vector<XYZ::vector3>& points, double distance,
                                  const ProbePointCallback& callback, QObject* page) {
    qDebug() << "ProbeSamplePointsForALocation" << 162;
    if (!tracker.isProbeReady()) {
        qDebug() << "ProbeSamplePointsForALocation"
                 << "Probe isn't active, returning -2";
        return -2;
    }
    stopFlag = false;
    points.clear();

    KZ::status status;
    KZ::tracker3d_datum datum;
    waitForButton(tracker, status, datum);
    if (status.is_ended()) {
        qDebug() << "GetLatestProbeDatum returned isEnded as the stat";
        return 0;
    }
    if (status.is_failure()) qDebug() << "ProbeSamplePointsForALocation" << 187;

    // Empty until the first point, so the first good reading is always kept. After that, each kept
    // point must lie within distance of the previous kept one, so a run can drift step by step.
    std::optional<XYZ::vector3> lastKept;
    while (buttonHeld(datum) && !stopFlag) {
        qDebug() << "ProbeSamplePointsForALocation"
                 << "vButtons != 0";
        if (status.is_ended()) {
            qDebug() << "GetLatestProbeDatum, button was pressed, then returned isEnded as the stat, points collected: "
                     << points.size();
            return static_cast<int>(points.size());
        }
        if (status.is_failure()) {
            qDebug() << "ProbeSamplePointsForALocation" << 205;
            break;
        }
        qDebug() << "ProbeSamplePointsForALocation" << 208;
        if (datum.status.is_okay() && (!lastKept || XYZ::distance(datum.position, *lastKept) <= distance)) {
            points.push_back(datum.position);
            lastKept = datum.position;
            // The callback's answer is ignored here, so it cannot end this run.
            if (callback) callback(static_cast<int>(points.size()) - 1, datum.position, page);
        }
        tracker.GetLatestProbeDatum(status, datum, readSeconds);
    }

    // Here a failure empties the points but does not stop streaming.
    if (status.is_failure() && buttonHeld(datum) && !stopFlag) {
        stopFlag = true;
        points.clear();
        return -2;
    }
    qDebug() << "ProbeSamplePointsForALocation"
             << "Reached end, returning: " << points.size();
    return static_cast<int>(points.size());
}

int ProbeMenuIndex(tracker_Quarn& tracker, int count, const XYZ::vector3& axis, bool& released) {
    if (!tracker.isProbeReady()) return -2;
    released = false;
    KZ::status status;
    KZ::tracker3d_datum datum;
    tracker.GetLatestProbeDatum(status, datum, readSeconds);
    if (status.is_ended() || status.is_failure()) return -2;
    // An axis the tracker could not compute is no reading, not a choice.
    if (!datum.status.is_okay() || !isFinite(datum.u)) return -1;

    const double along = XYZ::dot(datum.u, axis);
    // Maps the dot product from [-1, 1] onto count equal bins. With count 3, along -0.2 gives
    // trunc(0.8*0.5*3)=trunc(1.2)=1, and along 1.0 gives 3, which is clamped to 2.
    const int index = std::clamp(static_cast<int>(std::trunc((along + 1.0) * 0.5 * count)), 0, count - 1);
    // True only on the call where frame turns zero after a nonzero previous reading. The early
    // returns above leave lastButtonState unchanged.
    released = datum.frame == 0 && lastButtonState != 0;
    lastButtonState = datum.frame;
    return index;
}

}  // namespace quarn
