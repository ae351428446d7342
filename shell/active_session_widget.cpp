#include "shell/active_session_widget.h"

#include "shell/session_tab_widget.h"

#include <QGridLayout>

#include <utility>

namespace quarn {

ActiveSessionWidget::ActiveSessionWidget(ActivityPageMakers pageMakers, QWidget* parent)
    : QWidget(parent), makers(std::move(pageMakers)), gridLayout(new QGridLayout(this)) {}

void ActiveSessionWidget::removeSession() {
    if (sessionTabs) sessionTabs->removeSession();
}

bool ActiveSessionWidget::unsavedActivities(QStringList& titles) {
    if (sessionTabs) return sessionTabs->unsavedActivities(titles);
    titles.clear();
    return false;
}

bool ActiveSessionWidget::captureRunning() const {
    return sessionTabs && sessionTabs->captureRunning();
}

void ActiveSessionWidget::stopCaptures() {
    if (sessionTabs) sessionTabs->stopCaptures();
}

void ActiveSessionWidget::slotDisableNonSessionTabs() {
    emit signalDisableNonSessionTabs();
}

void ActiveSessionWidget::slotEnableNonSessionTabs() {
    emit signalEnableNonSessionTabs();
}

void ActiveSessionWidget::slotActiveSessionAvailable() {
    retireSessionTabs();

    sessionTabs = new SessionTabWidget(makers, this);
    connect(this, &ActiveSessionWidget::signalProfileChanged, sessionTabs, &SessionTabWidget::signalProfileChanged);
    connect(sessionTabs, &SessionTabWidget::signalDisableNonSessionTabs, this,
            &ActiveSessionWidget::slotDisableNonSessionTabs);
    connect(sessionTabs, &SessionTabWidget::signalEnableNonSessionTabs, this,
            &ActiveSessionWidget::slotEnableNonSessionTabs);
    gridLayout->addWidget(sessionTabs, 0, 0, 10, 10);
    sessionTabs->activeSessionAvailable();
    // The page the fitter chose the session on is gone, and Qt left its focus
    // on a pane that shows nothing: the session starts on its tab bar.
    if (isVisible()) sessionTabs->setFocus(Qt::OtherFocusReason);
}

// The previous session's tabs go with all their pages. A new session can be
// chosen from inside the video page's frame loop, which runs further down the
// call stack in the old tabs; those are only hidden now and deleted once the
// loop has returned.
void ActiveSessionWidget::retireSessionTabs() {
    if (!sessionTabs) return;
    SessionTabWidget* old = sessionTabs;
    sessionTabs = nullptr;
    gridLayout->removeWidget(old);
    old->hide();
    disconnect(old, nullptr, this, nullptr);
    disconnect(this, nullptr, old, nullptr);
    if (old->pageLoopRunning()) {
        old->deleteWhenLoopEnds();
    } else {
        delete old;
    }
}

}  // namespace quarn
