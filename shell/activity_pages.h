#pragma once
// The kinds of activity page that the session tabs drive beyond the plain page.
//
// The tabs connect to these bases with member pointers, so a page that captures
// or runs a frame loop gets its tab locks and loop handling by deriving from the
// right base; nothing is looked up by name.

#include "shell/activity_widget_base.h"

namespace quarn {

// A page that captures from a device (the Kro, pose and video pages, and the
// free-measure page). While it captures, the session tabs lock every other tab.
class ActivityCapturePage : public ActivityWidgetBase {
    Q_OBJECT

public:
    using ActivityWidgetBase::ActivityWidgetBase;

    // True while a capture of this page runs further down the call stack, its
    // loop processing events (a Stop has not yet brought it back); the main
    // window lets such a capture return before it closes.
    virtual bool captureRunning() const { return false; }
    // Asks a running capture to end, as the page's Stop does; safe when none runs.
    virtual void stopCapture() {}

signals:
    // The capture has started; every tab but this page's is locked.
    void signalCaptureActive();
    // The capture has ended; every tab is unlocked.
    void signalCaptureInactive();
};

// The video page as the session tabs drive it.
class ActivityVideoPage : public ActivityCapturePage {
    Q_OBJECT

public:
    using ActivityCapturePage::ActivityCapturePage;

    // Requests the frame loop's stop; true when no stop request was pending.
    virtual bool stopLoop() = 0;
    // Runs the frame loop on this thread, processing events after each frame,
    // until a stop is requested; returns at once when the loop already runs.
    virtual void mainLoop() = 0;
};

// The report builder page as the session tabs drive it.
class ActivityReportPage : public ActivityWidgetBase {
    Q_OBJECT

public:
    using ActivityWidgetBase::ActivityWidgetBase;

    // Rereads the active session's activities and notes.
    virtual void refresh() = 0;
};

}  // namespace quarn
