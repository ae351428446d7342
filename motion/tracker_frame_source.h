/*
 * Declares a frame source that borrows a tracker_Quarn by reference and forwards all of its
 * interface to it.
 */
#pragma once
// The program's optical tracker as the pose capture reads it.

#include "motion/marker_frame_source.h"

namespace quarn {

class tracker_Quarn;

class TrackerFrameSource : public MarkerFrameSource {
public:
    explicit TrackerFrameSource(tracker_Quarn& tracker) : tracker_(tracker) {}

    Kind kind() const override;
    void useWiredHarness() override;
    void useWirelessHarness() override;
    void startStreaming() override;
    bool isStreaming() const override;
    void readMarkerFrame(KZ::status& result, MarkerFrame& frame, double seconds) override;
    void stopStreaming() override;
    bool isConnected() const override;
    bool isInOtherUse() const override;
    int droppedFrames() const override;

private:
    // Held by reference and never owned, so the tracker must outlive this source.
    tracker_Quarn& tracker_;
};

}  // namespace quarn
