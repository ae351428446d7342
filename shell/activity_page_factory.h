#pragma once
// Where the session tabs get their activity pages from.
//
// The activity pages live in libraries above the shell, so the shell cannot name
// them. Each page is made through a maker instead: every maker starts as a plain
// stand-in page, and start-up replaces it with the real page's maker (one line
// per page) once that page exists. Tests install pages of their own the same way.
//
// The session tabs call the video and report pages directly, so those two makers
// hand out the small interfaces below. The capture signals
// (signalCaptureActive(), signalCaptureInactive()) and slotProfileChanged() are
// connected by name, and only where a page declares them.

#include "shell/activity_widget_base.h"

#include <functional>

namespace quarn {

// The video page as the session tabs drive it.
class ActivityVideoPage : public ActivityWidgetBase {
    Q_OBJECT

public:
    using ActivityWidgetBase::ActivityWidgetBase;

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

// One maker per activity page; each makes a page without parent.
struct ActivityPageMakers {
    std::function<ActivityWidgetBase*()> assessmentCurrent;  // works on "pelk.assessment"
    std::function<ActivityWidgetBase*()> assessmentLegacy;   // works on "info.assessment"
    std::function<ActivityWidgetBase*()> kro;
    std::function<ActivityWidgetBase*()> pose;
    std::function<ActivityVideoPage*()> video;
    std::function<ActivityReportPage*()> report;
};

// The makers of the stand-in pages.
ActivityPageMakers standInPageMakers();

// The makers in use (the stand-ins until start-up replaces them).
ActivityPageMakers& activityPageMakers();

// A plain page that only shows `title`, for a screen that is not built yet.
ActivityWidgetBase* makeStandInPage(const QString& title, QWidget* parent = nullptr);

}  // namespace quarn
