#pragma once
// The program's one way to the optical tracker. It owns both drivers and makes
// the one that answers at open the active driver; it keeps the harness marker
// map for the pose capture and the probe's tracked body for the probe pages.
// GUI thread only: reads poll the driver until their deadline.

#include "foundation/status.h"
#include "foundation/vector3.h"
#include "tracker/marker_frame.h"
#include "tracker/norvale_tracker.h"
#include "tracker/t7300_driver.h"
#include "tracker/tracked_body.h"
#include "tracker/tracker3d_datum.h"
#include "tracker/tracker_axes.h"

#include <QObject>

namespace quarn {

class tracker_Quarn : public QObject {
    Q_OBJECT

public:
    tracker_Quarn();
    ~tracker_Quarn() override;

    // Okay at once when already connected; otherwise the Norvale, then the 7300,
    // each scanning the serial ports. The result is that of readTrackerInfo.
    void open(KZ::status& result);
    void close();
    bool isConnected() const;
    // Asks the active driver whether its device is still there; a device that went
    // away closes the connection (and connectionLost is emitted).
    bool checkConnection();
    // Reads the Norvale's information block until it was read once successfully;
    // okay for the 7300.
    void readTrackerInfo(KZ::status& result);

    // The eight-marker harness stream of the pose capture.
    bool isStreaming() const { return streaming_; }
    // False after a message box when no tracker is connected; otherwise whether
    // the first read within 2 s is okay.
    bool startStreaming();
    // Safe when nothing streams. The 7300 goes on running without markers.
    void stopStreaming();
    // Fills the frame from the newest read within `seconds`: failure when not
    // streaming, ended when the stream ended, pending when a harness marker has
    // no datum, else the last read's status (a warning counts as okay). A call
    // whose reads got no frame leaves the frame as it was; one with no time
    // reads nothing and only copies the current datums.
    void readMarkerFrame(KZ::status& result, MarkerFrame& frame, double seconds);
    // From a datum, or the missing-marker sample when there is none.
    static void fillMarkerSample(MarkerSample& sample, const KZ::tracker3d_datum* datum);

    // The probe as a tracked body of the active tracker.
    bool isProbeReady() const;
    bool ConnectProbe();
    // The probe's newest pose within `seconds`; beeps while its button is held.
    // A read that gets nothing usable stops the tracker and the probe.
    void GetLatestProbeDatum(KZ::status& result, KZ::tracker3d_datum& datum, double seconds);

    KZ::tracker3d_base* activeDriver() const { return active_; }
    bool isNorvaleActive() const { return active_ == &norvale_; }
    KZ::tracker3d_Norvale& norvale() { return norvale_; }
    KZ::tracker3d_7300& t7300() { return t7300_; }
    HarnessMarkerMap& harness() { return harness_; }
    KZ::tracked_body& probeBody() { return probeBody_; }

    // Axes of the digitizing views; the opposite of axis3 is the probe menu's
    // pointing axis.
    XYZ::vector3 axis1 = trackerAxis1;
    XYZ::vector3 axis2 = trackerAxis2;
    XYZ::vector3 axis3 = trackerAxis3;
    int stopClicked = 0;  // set by the probe pages' stop button

signals:
    // The active tracker's device went away (unplugged or switched off) during any
    // call; its driver has closed, and streaming and the probe have ended.
    void connectionLost();

private:
    void deviceGone(const KZ::tracker3d_base& driver);
    // Calls stop until the driver's answer has an outcome bit; without one its
    // lock was busy.
    void stopUntilAnswered();
    void restart7300WithoutMarkers();

    KZ::tracker3d_base* active_;
    KZ::tracker3d_Norvale norvale_;
    KZ::tracker3d_7300 t7300_;
    HarnessMarkerMap harness_;
    KZ::tracked_body probeBody_;
    bool probeActive_ = false;
    bool streaming_ = false;
    bool infoBlockRead_ = false;
};

}  // namespace quarn
