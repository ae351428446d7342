/*
 * Implements the Kro probe on the tracker front by passing each call to the shared probe sampling
 * functions. It also tracks whether this probe connected, so that a lost tracker can be reported.
 */
#include "digitizing/kro_probe.h"

#include "tracker/tracker_quarn.h"

namespace quarn {

bool TrackerKroProbe::connect() {
    // Remembered for lostTrackerName, which reports only while this is set.
    connected_ = tracker_.ConnectProbe();
    return connected_;
}

void TrackerKroProbe::standby() {
    // Cleared before streaming stops, so lostTrackerName answers empty from now on.
    connected_ = false;
    tracker_.stopStreaming();
}

int TrackerKroProbe::samplePoints(std::vector<XYZ::vector3>& points, double distance,
                                  const ProbePointCallback& callback, QObject* page, bool reorder) {
    return ProbeSamplePoints(tracker_, points, distance, callback, page, reorder);
}

int TrackerKroProbe::samplePointsForALocation(std::vector<XYZ::vector3>& points, double distance,
                                              const ProbePointCallback& callback, QObject* page) {
    return ProbeSamplePointsForALocation(tracker_, points, distance, callback, page);
}

int TrackerKroProbe::menuIndex(int count, bool& released) {
    return ProbeMenuIndex(tracker_, count, XYZ::oppositeUnit(tracker_.axis3), released);
}

QString TrackerKroProbe::lostTrackerName() const {
    // A device that goes away closes its driver's connection.
    if (!connected_ || tracker_.isConnected()) return {};
    return QString::fromStdString(tracker_.activeDriver()->name);
}

}  // namespace quarn
