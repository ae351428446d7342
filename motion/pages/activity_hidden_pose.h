#pragma once
// A window of live pedal-stroke values that no menu leads to: a key sequence
// typed in the knee tracing view opens a new one. It runs its own capture
// through the program's capture controller, handed to it, and on every tracker frame, shows where
// the knee is relative to the foot and the pedal spindle, the foot and crank
// angles, three values at 3:00 and the cadence, with the live stick figure.
//
// Its capture locks the session tabs like a capture page's, and it does not
// start while another capture runs. A closed window stops its capture and is
// deleted once the capture has returned.

#include "motion/live_pose_readout.h"
#include "shell/activity_pages.h"

#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

namespace quarn {

class ActivityPoseController;
class CyclistHiddenPoseDrawing;
class KneeTracingWidget;
class Motion;

class ActivityHiddenPose : public ActivityCapturePage {
    Q_OBJECT

public:
    // The controller outlives the window.
    explicit ActivityHiddenPose(ActivityPoseController& controller, QWidget* parent = nullptr);
    ~ActivityHiddenPose() override;

    // The value labels, in the window's order.
    enum Value {
        kneeToFoot,
        kneeToSpindle,
        footAngle,
        crankAngle,
        kneeForwardOfFoot,
        kneeForwardOfSpindle,
        footAngleAtThree,
        cadence,
        valueCount
    };

public slots:
    // Runs a capture; returns when it has ended. Refused while another capture runs.
    void slotStartButtonClicked();
    void slotStopButtonClicked();
    // Once per tracker frame of this window's capture, before the frame is added.
    void slotNewMotionDataAvailable();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showReading(const LivePoseReading& reading);
    void restoreWaitCursor();

    ActivityPoseController& controller;
    CyclistHiddenPoseDrawing* drawing;
    std::unique_ptr<Motion> liveCapture;
    LivePoseReadout readout;
    QCheckBox* transformBox;
    std::array<QLabel*, valueCount> values{};
    QPushButton* startButton;
    QPushButton* stopButton;

    bool capturing = false;  // inside the controller's capture
    bool inStart = false;    // inside slotStartButtonClicked, message boxes included
    bool waitCursorShown = false;
    bool closedWhileBusy = false;  // delete once the Start handling has returned
};

// Lets the key sequence typed in `view` open new hidden live-pose windows that
// capture through `controller` and whose captures lock the session tabs as
// `page`'s own captures do.
void openHiddenPoseWindowsFrom(KneeTracingWidget& view, ActivityCapturePage& page, ActivityPoseController& controller);

}  // namespace quarn
