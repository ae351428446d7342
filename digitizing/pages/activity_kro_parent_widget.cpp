/*
 * Implements the shared Kro capture flow. activateProbe connects the probe and starts the
 * drawing's live capture with the caller's extent and grid step. collectPoints then samples one
 * item in a loop: the probe hands samples to sampleCallback, which forwards them to
 * onSampleReceived for drawing, and the probe menu decides whether to accept, redo or skip the
 * item. standbyProbe ends the capture and calls the subclass's computeResults. While an item is
 * captured the action buttons are off and Stop is on, and Stop or a lost tracker sets
 * abortRequested so that a caller running several items can end the run.
 */
#include "digitizing/pages/activity_kro_parent_widget.h"

#include "digitizing/pages/kro_grid_drawing.h"
#include "digitizing/pages/probe_menu_dialog.h"
#include "platform/clock.h"
#include "platform/gui/keyboard_walk.h"
#include "platform/gui/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDebug>
#include <QGridLayout>
#include <QPushButton>

#include <memory>

namespace quarn {
namespace {

// The wait cursor while the probe is switched on or off.
class WaitCursor {
public:
    // The override cursor is pushed here and popped in the destructor, so every return from the
    // enclosing function restores the cursor; copying is deleted so that the pop happens only once
    // per push.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Live samples since the last repaint, over every item and page.
unsigned samplesSinceRepaint = 0;

// Fixed pixel height of the probe menu; execMenu subtracts it from the anchor so that the menu's
// bottom edge sits just above the drawing's bottom row.
constexpr int menuHeight = 100;

// Works on the group's current members, so buttons a subclass adds after construction are covered
// as well.
void setButtonsEnabled(QButtonGroup* group, bool enabled) {
    for (QAbstractButton* button : group->buttons()) button->setEnabled(enabled);
}

}  // namespace

// Both groups are non-exclusive, so they act as plain sets to switch on and off rather than as
// radio groups. Stop is the only button this base puts into captureEnabledButtons. The drawing
// stays null here; the subclass must set it before any method below runs, since they all
// dereference it.
ActivityKroParentWidget::ActivityKroParentWidget(KroProbe& probe, QWidget* parent)
    : ActivityCapturePage(parent), probe_(probe) {
    pageLayout = new QGridLayout(this);
    captureDisabledButtons = new QButtonGroup(this);
    captureDisabledButtons->setExclusive(false);
    captureEnabledButtons = new QButtonGroup(this);
    captureEnabledButtons->setExclusive(false);
    stopButton = new QPushButton(tr("Stop"), this);
    connect(stopButton, &QPushButton::clicked, this, &ActivityKroParentWidget::slotStopClicked);
    captureEnabledButtons->addButton(stopButton);
}

ActivityKroParentWidget::~ActivityKroParentWidget() {
    delete drawing;
}

// The bike-may-have-moved warning appears once per Show Values, because the flag is cleared here.
// trackerLost is reset on every activation so that an earlier loss does not affect this one. When
// connect fails, probeActive_ stays false and the drawing never enters a capture, so the caller
// must not call standbyProbe.
bool ActivityKroParentWidget::activateProbe(double viewExtent, double gridStep) {
    if (valuesShownSinceCapture) {
        platform::showPlainMessage(
            tr("Warning: If the tracking camera, or the bike have moved, you will get inaccurate results."), this);
        valuesShownSinceCapture = false;
    }
    WaitCursor waitCursor;
    trackerLost = false;
    drawing->setStatusText(tr("Please wait while activating the Kro ..."));
    if (!probe_.connect()) {
        abortRequested = true;
        return false;
    }
    // Set before beginCapture, so the live view starts out with the part's extent and grid step.
    drawing->viewExtent = viewExtent;
    drawing->gridStep = gridStep;
    drawing->beginCapture();
    probeActive_ = true;
    emit signalCaptureActive();
    return true;
}

// probeActive_ and the drawing's capture end before computeResults runs. The lost-tracker text is
// put back afterwards, so it is the status that remains visible.
void ActivityKroParentWidget::standbyProbe() {
    WaitCursor waitCursor;
    drawing->setStatusText(tr("Putting the Kro on standby..."));
    probe_.standby();
    probeActive_ = false;
    drawing->endCapture();
    computeResults();
    if (trackerLost) drawing->setStatusText(lostStatus_);
    emit signalCaptureInactive();
}

// The spacing is turned from millimetres into metres, e.g. 5 mm gives 0.005. Every pass of the
// loop empties `points` and samples again; the loop is left only through a return.
bool ActivityKroParentWidget::collectPoints(const QString& itemName, std::vector<XYZ::vector3>& points, int minPoints,
                                            int spacingMm, bool traceMode, bool rotateLiveView) {
    disableButtonsForCapture();
    drawing->setStatusText(tr("Please Kro") + QLatin1Char(' ') + itemName);
    const double spacing = spacingMm * 0.001;
    for (;;) {
        points.clear();
        const int kept = traceMode ? probe_.samplePoints(points, spacing, sampleCallback, this, rotateLiveView)
                                   : probe_.samplePointsForALocation(points, spacing, sampleCallback, this);
        // Checked before the sample count, so a lost tracker ends the item even when enough points
        // were kept.
        if (!probe_.lostTrackerName().isEmpty()) return endWithLostTracker(itemName, points);
        if (kept < 0) {
            // The live samples stay so that the fitter sees where the probe was lost.
            drawing->setStatusText(tr("Error with Kro, discarding data for this bike part"));
            qWarning() << "Kro sampling of" << itemName << "failed with result" << kept;
            points.clear();
            pause();
            enableButtonsAfterCapture();
            return false;
        }

        int choice;
        // For example, with minPoints 5 and only 3 kept, the points are dropped and the menu
        // offers no Accept.
        if (kept < minPoints) {
            qDebug() << "Not enough points collected for kro, user needs to try again";
            drawing->setStatusText(tr("Not enough points collected, try again"));
            points.clear();
            choice = execProbeRetryMenu();
        } else {
            drawing->setStatusText(tr("Points collected"));
            choice = execProbeMenu();
        }
        // The menu can also end because the tracker went away; this is handled exactly like a loss
        // during sampling.
        if (choice == probeMenuTrackerLost) return endWithLostTracker(itemName, points);

        // processEvents lets the "accepted" status repaint before pause blocks the thread.
        if (choice == probeMenuAccept) {
            drawing->setStatusText(itemName + tr(" accepted!"));
            slotSetDirtyBit();
            QCoreApplication::processEvents();
            pause();
            enableButtonsAfterCapture();
            return true;
        }
        // Redo clears the drawn samples and runs the loop again with an empty list.
        if (choice == probeMenuRedo) {
            drawing->setStatusText(tr("Re-Kro ") + itemName);
            QCoreApplication::processEvents();
            points.clear();
            clearLiveView();
            continue;
        }
        // Every other menu result, including the one Stop forces through skipSelected, ends the
        // item with an empty list.
        drawing->setStatusText(tr("Skipped Kroning of ") + itemName);
        QCoreApplication::processEvents();
        pause();
        points.clear();
        clearLiveView();
        enableButtonsAfterCapture();
        return false;
    }
}

// lostStatus_ is kept so that standbyProbe can restore it after computeResults. Only this item's
// list is emptied; lists accepted earlier in the activation keep their points.
bool ActivityKroParentWidget::endWithLostTracker(const QString& itemName, std::vector<XYZ::vector3>& points) {
    const QString tracker = probe_.lostTrackerName();
    qWarning().noquote() << "Kro capture of" << itemName << "ended: the connection to the" << tracker
                         << "tracker was lost";
    lostStatus_ = tr("The connection to the %1 tracker was lost").arg(tracker);
    drawing->setStatusText(lostStatus_);
    trackerLost = true;
    abortRequested = true;
    points.clear();
    pause();
    enableButtonsAfterCapture();
    return false;
}

int ActivityKroParentWidget::execProbeMenu() {
    return execMenu(false);
}

int ActivityKroParentWidget::execProbeRetryMenu() {
    return execMenu(true);
}

// The dialog is owned by the unique_ptr and deleted when exec returns; openMenu_ is a QPointer, so
// it turns null then and slotStopClicked reaches a menu only while one is open. Example: with a
// 600 × 400 drawing, the anchor is local (300, 399); the 600-wide menu moves left by 300 to the
// drawing's left edge and up by 100.
int ActivityKroParentWidget::execMenu(bool retryOnly) {
    auto menu = std::make_unique<ProbeMenuDialog>(probe_, retryOnly, this);
    menu->setFixedSize(drawing->width(), menuHeight);
    // Over the bottom strip of the drawing: centred on its bottom row, with the
    // menu's bottom edge one pixel above that row.
    const QPoint anchor = drawing->mapToGlobal(QPoint(drawing->width() / 2, drawing->height() - 1));
    menu->move(anchor.x() - menu->width() / 2, anchor.y() - menu->height());
    openMenu_ = menu.get();
    return menu->exec();
}

// Stop is enabled first so that it can receive the focus. The focus is moved before the action
// buttons are disabled, because disabling a focused button would push the focus on to its
// neighbour. captureStarter_ records the button for which passFocus reports true.
void ActivityKroParentWidget::disableButtonsForCapture() {
    setButtonsEnabled(captureEnabledButtons, true);
    // The focus goes from the button that started the capture straight to
    // Stop, not from one shut button to the next, so the next Space stops.
    for (QAbstractButton* button : captureDisabledButtons->buttons()) {
        if (platform::passFocus(*button, *stopButton)) captureStarter_ = button;
    }
    setButtonsEnabled(captureDisabledButtons, false);
}

// The reverse order: the action buttons come back first, so the focus can return to the starter
// before Stop is disabled.
void ActivityKroParentWidget::enableButtonsAfterCapture() {
    setButtonsEnabled(captureDisabledButtons, true);
    if (captureStarter_) platform::passFocus(*stopButton, *captureStarter_);
    setButtonsEnabled(captureEnabledButtons, false);
}

// The counter is file-scoped, so it is shared by every page and item. With drawPointsEveryNSamples
// 5, samples one to four only add to the drawing and the fifth repaints and resets the count; a
// step of 0 repaints on every sample. Returning true means the sampling is never stopped from
// here.
bool ActivityKroParentWidget::onSampleReceived(int index, const XYZ::vector3& point) {
    qDebug() << "Received point, draw points every: " << drawing->drawPointsEveryNSamples;
    // Each item's live view centres on its first sample.
    if (index == 0) drawing->setViewCenter(point.x, point.y);
    drawing->addSample(point);
    ++samplesSinceRepaint;
    const unsigned step = drawing->drawPointsEveryNSamples;
    if (step != 0 && samplesSinceRepaint % step != 0) {
        qDebug() << "Skipping drawing of new sample";
    } else {
        samplesSinceRepaint = 0;
        drawing->repaint();
    }
    return true;
}

// The cast relies on collectPoints passing `this` as the context.
bool ActivityKroParentWidget::sampleCallback(int index, const XYZ::vector3& point, QObject* page) {
    return static_cast<ActivityKroParentWidget*>(page)->onSampleReceived(index, point);
}

// abortRequested is set before anything else, so a run loop sees it once this returns.
// probeActive_ is left as it is; captureRunning stays true until the caller reaches standbyProbe.
void ActivityKroParentWidget::slotStopClicked() {
    abortRequested = true;
    qDebug() << "Stop clicked, setting kro to standby";
    probe_.standby();
    qDebug() << "Kro now set to standby";
    // A menu waits for the probe, which no longer answers.
    if (openMenu_) openMenu_->skipSelected();
    enableButtonsAfterCapture();
}

// Ending and restarting the capture drops the drawn live samples without leaving capture mode.
void ActivityKroParentWidget::clearLiveView() {
    drawing->endCapture();
    drawing->beginCapture();
}

// Blocks the user-interface thread for pauseMs.
void ActivityKroParentWidget::pause() {
    platform::sleepMs(pauseMs);
}

}  // namespace quarn
