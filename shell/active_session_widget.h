#pragma once
// The page of the main window's active-session tab: holds the session tabs of
// the active session and passes their tab locks and the profile changes on.

#include "shell/activity_page_makers.h"

#include <QStringList>
#include <QWidget>

class QGridLayout;

namespace quarn {

class SessionTabWidget;

class ActiveSessionWidget : public QWidget {
    Q_OBJECT

public:
    // Each session's pages are made by `makers`.
    explicit ActiveSessionWidget(ActivityPageMakers makers, QWidget* parent = nullptr);

    // Closes the session on the session tabs, when there are any.
    void removeSession();
    // The titles of the pages with unsaved changes; without session tabs the
    // list is emptied and the answer is false.
    bool unsavedActivities(QStringList& titles);

    // Whether a capture of the session's pages runs, and a stop request to it;
    // nothing runs without session tabs.
    bool captureRunning() const;
    void stopCaptures();

    // The session tabs of the active session; null before the first session.
    SessionTabWidget* sessionTabWidget() const { return sessionTabs; }

signals:
    void signalDisableNonSessionTabs();
    void signalEnableNonSessionTabs();
    // Fed by the profile screen, passed on to the session tabs.
    void signalProfileChanged();

public slots:
    void slotDisableNonSessionTabs();
    void slotEnableNonSessionTabs();
    // Replaces the session tabs with new ones for GlobalData's active session;
    // shown, they take the focus.
    void slotActiveSessionAvailable();

private:
    void retireSessionTabs();

    ActivityPageMakers makers;
    SessionTabWidget* sessionTabs = nullptr;
    QGridLayout* gridLayout;
};

}  // namespace quarn
