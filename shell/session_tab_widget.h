#pragma once
// The activity pages of the active session in vertical tabs: assessment, Kro,
// pose, video and report. Locks the other tabs while a page captures, runs the
// video page's frame loop while its tab is current, refreshes the report page
// when its tab is entered, and lists the pages that hold unsaved changes.

#include "shell/activity_page_makers.h"
#include "shell/plain_tab_widget.h"

#include <QStringList>

#include <vector>

namespace quarn {

class SessionTabWidget : public PlainTabWidget {
    Q_OBJECT

public:
    // The pages are made by `makers` when a session becomes available.
    explicit SessionTabWidget(ActivityPageMakers makers, QWidget* parent = nullptr);

    // Builds the pages of GlobalData's active session.
    void activeSessionAvailable();
    // Stops the video loop, waits a second, and reports nothing unsaved from now on.
    void removeSession();
    // Appends, in tab order, the title of every page with unsaved changes;
    // true when any was appended.
    bool unsavedActivities(QStringList& titles);

    // Whether a page's capture runs further down the call stack, and a stop
    // request to every page whose capture does.
    bool captureRunning() const;
    void stopCaptures();

    // True while the video page's frame loop runs inside a tab change.
    bool pageLoopRunning() const { return loopDepth > 0; }
    // For a widget that was replaced while its video loop runs further down the
    // call stack: requests the loop's stop and deletes this widget once the loop
    // has returned.
    void deleteWhenLoopEnds();

signals:
    void signalDisableNonSessionTabs();
    void signalEnableNonSessionTabs();
    void signalProfileChanged();

public slots:
    void slotHandleTabChange(int index);
    // Disables every tab but the capturing page's (the signal's sender).
    void slotDisableOtherTabs();
    void slotEnableTabs();

private:
    // The name a screen reader reads for a page's tab.
    QString tabName(const QWidget* page) const;
    QString enabledToolTip(const QWidget* page) const;

    ActivityPageMakers makers;
    std::vector<ActivityWidgetBase*> pages;  // tab order; the tab widget owns them
    ActivityCapturePage* posePage = nullptr;
    ActivityCapturePage* kroPage = nullptr;
    ActivityWidgetBase* assessmentPage = nullptr;
    ActivityVideoPage* videoPage = nullptr;
    ActivityReportPage* reportPage = nullptr;
    bool removed = false;
    int loopDepth = 0;
    bool deletePending = false;
};

}  // namespace quarn
