#pragma once
// Where a pose capture gets its harness frames from: the optical tracker in the
// program (TrackerFrameSource), a replay in tests.

#include "foundation/status.h"
#include "tracker/marker_frame.h"

namespace quarn {

class MarkerFrameSource {
public:
    // The tracker kind decides the harness and the capture's log texts.
    enum class Kind { norvale, t7300 };

    virtual ~MarkerFrameSource() = default;

    virtual Kind kind() const = 0;
    virtual void useWiredHarness() = 0;
    virtual void useWirelessHarness() = 0;

    // Starts the eight-marker harness stream; a failed start shows in the reads.
    virtual void startStreaming() = 0;
    virtual bool isStreaming() const = 0;
    // Waits up to `seconds` for a frame: okay (or warning) with the frame filled,
    // ended when the stream ended, pending when a harness marker had no data,
    // failure otherwise.
    virtual void readMarkerFrame(KZ::status& result, MarkerFrame& frame, double seconds) = 0;
    // Safe when nothing streams.
    virtual void stopStreaming() = 0;

    // False once the device has gone away.
    virtual bool isConnected() const = 0;
    // True while the tracker serves something else (the probe), so that no
    // capture may start.
    virtual bool isInOtherUse() const = 0;
    // Frames the tracker sent that were dropped unread because it sent faster
    // than they were read, counted from some earlier time; a source that never
    // drops gives 0.
    virtual int droppedFrames() const { return 0; }
};

}  // namespace quarn
