/*
 * Builds the active session's five activity pages from the page makers once a session is
 * available. The assessment page's format comes from the files in the session's folder, or from
 * the operator when the folder holds neither. While a capture page captures, every other tab is
 * disabled, with its tool tip and screen-reader name rewritten, and the change is passed on
 * through the widget's own signals. Entering the video tab runs the video page's main loop inside
 * the tab-change slot. loopDepth counts those nested runs, so a deletion requested by
 * deleteWhenLoopEnds waits until the outermost run has returned.
 */
#include "shell/session_tab_widget.h"

#include "core/app/display_profile.h"
#include "core/app/global_data.h"
#include "core/records/fixed_file_name.h"
#include "core/records/session.h"
#include "core/records/user_operator.h"
#include "shell/session_tab_bar.h"

#include <QApplication>
#include <QDebug>
#include <QFileInfo>
#include <QTabBar>

#include <utility>

namespace quarn {
namespace {

// Picks the assessment page maker: current uses assessmentCurrent, legacy uses assessmentLegacy,
// and only a legacy page also follows the profile signal.
enum class AssessmentFormat { current, legacy };

// The folder that holds the active session's file; empty without a session.
QString activeSessionFolder() {
    // With no session, or a session without a file name, the folder is empty, and folderHolds then
    // finds nothing.
    const Session* session = GlobalData::instance()->activeSession;
    if (!session || session->file_name().empty()) return {};
    return QFileInfo(QString::fromStdString(session->file_name())).absolutePath();
}

// True only for a non-empty folder whose findFixedFile result names an existing regular file; the
// slash joins the folder and the name into a path.
bool folderHolds(const QString& folder, const QString& name) {
    return !folder.isEmpty() && QFileInfo(findFixedFile(folder + QLatin1Char('/'), name)).isFile();
}

// The session's own assessment file decides; a session without one follows the
// operator's fitting method.
AssessmentFormat chooseAssessmentFormat() {
    // The current file is checked first, so a folder that holds both files is read as current.
    const QString folder = activeSessionFolder();
    if (folderHolds(folder, QStringLiteral("pelk.assessment"))) return AssessmentFormat::current;
    if (folderHolds(folder, QStringLiteral("info.assessment"))) return AssessmentFormat::legacy;
    // With neither file, or with no session folder, the operator's tarvelFitter flag decides;
    // without an operator the format is legacy.
    const UserOperator* fitter = GlobalData::instance()->currentOperator;
    return fitter && fitter->tarvelFitter ? AssessmentFormat::current : AssessmentFormat::legacy;
}

const QString lockedToolTip = QStringLiteral("Please stop the active operation before changing tabs");

}  // namespace

SessionTabWidget::SessionTabWidget(ActivityPageMakers pageMakers, QWidget* parent)
    : PlainTabWidget(parent), makers(std::move(pageMakers)) {
    // The painted vertical bar replaces the default one before any tab is added.
    setTabBar(new SessionTabBar(this));
    // Display class 1 gets the smaller 50x35 icons; every other class gets 75x40.
    setIconSize(DisplayProfile::instance()->displayClass() == 1 ? QSize(50, 35) : QSize(75, 40));
}

// Each call makes a new set of pages and appends their tabs; the page pointers and the list are
// overwritten, not merged.
void SessionTabWidget::activeSessionAvailable() {
    qDebug() << "SessionTabWidget::activeSessionAvailable";
    // The wait cursor stays until restoreOverrideCursor at the end of this method.
    QApplication::setOverrideCursor(Qt::WaitCursor);

    const AssessmentFormat format = chooseAssessmentFormat();
    assessmentPage = format == AssessmentFormat::current ? makers.assessmentCurrent() : makers.assessmentLegacy();
    kroPage = makers.kro();
    posePage = makers.pose();
    videoPage = makers.video();
    reportPage = makers.report();
    // This order fixes both the tab order and the order of the titles in unsavedActivities.
    pages = {assessmentPage, kroPage, posePage, videoPage, reportPage};

    assessmentPage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    for (ActivityWidgetBase* page : pages) {
        // The tabs show pictures only: screen readers read their names.
        const int index = addTab(page, QString());
        tabBar()->setAccessibleTabName(index, tabName(page));
    }
    setTabPosition(QTabWidget::West);

    // The three capture pages lock and unlock the other tabs; the cast gives the braced list a
    // single element type.
    for (ActivityCapturePage* page : {posePage, kroPage, static_cast<ActivityCapturePage*>(videoPage)}) {
        connect(page, &ActivityCapturePage::signalCaptureActive, this, &SessionTabWidget::slotDisableOtherTabs);
        connect(page, &ActivityCapturePage::signalCaptureInactive, this, &SessionTabWidget::slotEnableTabs);
    }
    // The current-format assessment page does not follow the profile.
    std::vector<ActivityWidgetBase*> profileFollowers{kroPage, posePage};
    // Example: a legacy session connects three pages to signalProfileChanged (Kro, pose,
    // assessment), a current one only two.
    if (format == AssessmentFormat::legacy) profileFollowers.push_back(assessmentPage);
    for (ActivityWidgetBase* page : profileFollowers) {
        connect(this, &SessionTabWidget::signalProfileChanged, page, &ActivityWidgetBase::slotProfileChanged);
    }
    // Connected after the tabs are added, so the currentChanged raised by the first addTab does
    // not enter slotHandleTabChange.
    connect(this, &QTabWidget::currentChanged, this, &SessionTabWidget::slotHandleTabChange);

    // Starts with every tab enabled, named and tool-tipped, and emits signalEnableNonSessionTabs.
    slotEnableTabs();
    QApplication::restoreOverrideCursor();
}

void SessionTabWidget::removeSession() {
    qDebug() << "SessionTabWidget::removeSession";
    // The loop ends as soon as control returns to it; nothing waits for it here.
    if (videoPage) videoPage->stopLoop();
    // From here on unsavedActivities reports nothing, whatever the pages still hold.
    removed = true;
}

bool SessionTabWidget::unsavedActivities(QStringList& titles) {
    qDebug() << "SessionTabWidget::unsavedActivities";
    // Only this path clears titles; otherwise titles are appended to whatever the caller passed
    // in.
    if (removed) {
        titles.clear();
        return false;
    }
    bool any = false;
    for (const ActivityWidgetBase* page : pages) {
        if (page->isDirty()) {
            titles.append(page->activityTitle);
            any = true;
        }
    }
    return any;
}

void SessionTabWidget::deleteWhenLoopEnds() {
    deletePending = true;
    if (videoPage) videoPage->stopLoop();
}

void SessionTabWidget::slotHandleTabChange(int index) {
    qDebug() << "SessionTabWidget::slotHandleTabChange" << index;
    // Before the pages exist there is nothing to run, stop or refresh.
    if (pages.empty()) return;

    const QWidget* page = widget(index);
    // Entering the video tab blocks here in the page's main loop. A later tab change re-enters
    // this slot from inside that loop, and the stopLoop below ends the outer run. Example: video
    // tab, loopDepth 1; a switch to Report re-enters, stops the loop and refreshes the report; the
    // outer mainLoop then returns and loopDepth falls back to 0.
    if (videoPage && page == videoPage) {
        videoPage->show();
        ++loopDepth;
        videoPage->mainLoop();  // events, tab changes and a new session arrive in here
        --loopDepth;
        // Deferred: this slot still runs inside the tab bar's signal.
        if (loopDepth == 0 && deletePending) deleteLater();
        return;
    }
    // Any other tab stops the loop, whether or not it is running.
    if (videoPage) videoPage->stopLoop();
    if (reportPage && page == reportPage) reportPage->refresh();
}

// Pages that are not made yet are null and skipped.
bool SessionTabWidget::captureRunning() const {
    for (const ActivityCapturePage* page : {kroPage, posePage, static_cast<ActivityCapturePage*>(videoPage)})
        if (page && page->captureRunning()) return true;
    return false;
}

void SessionTabWidget::stopCaptures() {
    for (ActivityCapturePage* page : {kroPage, posePage, static_cast<ActivityCapturePage*>(videoPage)})
        if (page && page->captureRunning()) page->stopCapture();
}

void SessionTabWidget::slotDisableOtherTabs() {
    qDebug() << "SessionTabWidget::slotDisableOtherTabs";
    // The sender is the capture page that emitted signalCaptureActive, so its own tab stays
    // enabled.
    const QObject* capturingPage = sender();
    for (int index = 0; index < count(); ++index) {
        if (widget(index) == capturingPage) continue;
        setTabToolTip(index, lockedToolTip);
        setTabEnabled(index, false);
        // A screen reader does not hear a tab's disabled state: its name says so,
        // and its description (the tool tip) says why.
        tabBar()->setAccessibleTabName(index, tabName(widget(index)) + QStringLiteral(" (unavailable)"));
    }
    emit signalDisableNonSessionTabs();
}

QString SessionTabWidget::tabName(const QWidget* page) const {
    if (page == assessmentPage) return QStringLiteral("Assessment");
    if (page == kroPage) return QStringLiteral("Kro");
    if (page == posePage) return QStringLiteral("Pose Capture");
    if (page == videoPage) return QStringLiteral("Video");
    if (page == reportPage) return QStringLiteral("Report");
    return {};
}

// The report tab has no tool tip while enabled; the others show their name.
QString SessionTabWidget::enabledToolTip(const QWidget* page) const {
    return page == reportPage ? QString() : tabName(page);
}

// Undoes slotDisableOtherTabs: it restores the tool tips and drops the " (unavailable)" suffix
// from the names.
void SessionTabWidget::slotEnableTabs() {
    qDebug() << "SessionTabWidget::slotEnableTabs";
    for (int index = 0; index < count(); ++index) {
        setTabToolTip(index, enabledToolTip(widget(index)));
        setTabEnabled(index, true);
        tabBar()->setAccessibleTabName(index, tabName(widget(index)));
    }
    emit signalEnableNonSessionTabs();
}

}  // namespace quarn
