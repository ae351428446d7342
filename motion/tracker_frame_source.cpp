/*
 * Adapts the program's tracker to the MarkerFrameSource interface used by pose capture. Each
 * override forwards to the tracker, its harness or its active driver, and adds no state or checks
 * of its own.
 */
#include "motion/tracker_frame_source.h"

#include "tracker/tracker_quarn.h"

namespace quarn {

// The source reports itself as the norvale kind whenever that tracker is active, and as t7300 in
// every other case.
MarkerFrameSource::Kind TrackerFrameSource::kind() const {
    return tracker_.isNorvaleActive() ? Kind::norvale : Kind::t7300;
}

void TrackerFrameSource::useWiredHarness() {
    tracker_.harness().setWiredHarnessIds();
}

void TrackerFrameSource::useWirelessHarness() {
    tracker_.harness().setWirelessHarnessIds();
}

void TrackerFrameSource::startStreaming() {
    tracker_.startStreaming();
}

bool TrackerFrameSource::isStreaming() const {
    return tracker_.isStreaming();
}

void TrackerFrameSource::readMarkerFrame(KZ::status& result, MarkerFrame& frame, double seconds) {
    tracker_.readMarkerFrame(result, frame, seconds);
}

void TrackerFrameSource::stopStreaming() {
    tracker_.stopStreaming();
}

bool TrackerFrameSource::isConnected() const {
    return tracker_.isConnected();
}

// Read from the driver active at the moment of the call.
int TrackerFrameSource::droppedFrames() const {
    return tracker_.activeDriver()->frames_dropped;
}

// The source counts as in other use while the tracker's probe is ready.
bool TrackerFrameSource::isInOtherUse() const {
    return tracker_.isProbeReady();
}

}  // namespace quarn
