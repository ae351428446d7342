#pragma once
// The base of the pages that measure with the Kro probe. For the duration of an
// action it turns the tracker into a probe, collects the points of one item at
// a time into a list the caller owns, lets the fitter accept, redo or skip them
// with the probe menu, shows the samples live in the grid drawing, and puts the
// probe back on standby, after which the subclass recomputes its results.
//
// One action: activateProbe, then collectPoints for each item (clearing the live
// samples between two items with endCapture and beginCapture on the drawing),
// then standbyProbe. A capture runs on the user-interface thread and processes
// events while it waits, so the Stop button works during it.

#include "digitizing/kro_probe.h"
#include "foundation/vector3.h"
#include "shell/activity_pages.h"

#include <QPointer>
#include <QString>

#include <vector>

class QAbstractButton;
class QButtonGroup;
class QGridLayout;
class QPushButton;

namespace quarn {

class KroGridDrawing;
class ProbeMenuDialog;

class ActivityKroParentWidget : public ActivityCapturePage {
    Q_OBJECT

public:
    explicit ActivityKroParentWidget(KroProbe& probe, QWidget* parent = nullptr);
    ~ActivityKroParentWidget() override;

    // True when the probe is ready and the live view runs with the given extent
    // and grid step (metres). False, with abortRequested set, when the probe
    // cannot be activated; the caller then shows its own text.
    bool activateProbe(double viewExtent, double gridStep);
    // Collects one item: itemName completes the prompt "Please Kro ..." (already
    // translated). True when the fitter accepted at least minPoints points, which
    // are then in `points`; false with `points` empty when the item was skipped or
    // the sampling failed. When the tracker goes away the item fails at once with
    // trackerLost and abortRequested set. Trace mode keeps points spacingMm apart, otherwise the
    // points of one spot within spacingMm; rotateLiveView shows the live samples
    // as (z, x, y) in trace mode.
    bool collectPoints(const QString& itemName, std::vector<XYZ::vector3>& points, int minPoints, int spacingMm,
                       bool traceMode, bool rotateLiveView);
    // Ends the capture of the current activation and recomputes the results;
    // after a lost tracker the status goes on saying so.
    void standbyProbe();

    // The probe menu over the bottom strip of the drawing: a ProbeMenuChoice.
    int execProbeMenu();
    // The menu without Accept: Redo or Skip.
    int execProbeRetryMenu();

    // Action buttons off and Stop on while an item is captured, and back; the
    // focus on the button that started the capture goes to Stop and back.
    void disableButtonsForCapture();
    void enableButtonsAfterCapture();

    // Draws a kept sample live; true to go on sampling.
    bool onSampleReceived(int index, const XYZ::vector3& point);
    // The sampler's callback; `page` is the ActivityKroParentWidget.
    static bool sampleCallback(int index, const XYZ::vector3& point, QObject* page);

    // Recomputes and redraws the results after every standby.
    virtual void computeResults() = 0;

    // The probe is active: between activateProbe and standbyProbe. Stopping
    // ends the item in progress as Stop does.
    bool captureRunning() const override { return probeActive_; }
    void stopCapture() override { slotStopClicked(); }

    // The live drawing; made by the subclass, deleted with this page.
    KroGridDrawing* drawing = nullptr;
    // Set by a page that showed measurement values: the next activation warns
    // that the bike may have moved.
    bool valuesShownSinceCapture = false;
    // Set by a failed activation and by Stop; cleared by the caller that runs
    // several items in a row.
    bool abortRequested = false;
    // Set when the tracker went away during the current activation: the items
    // accepted before stay, and the status names the lost tracker.
    bool trackerLost = false;
    QPushButton* stopButton;
    QButtonGroup* captureDisabledButtons;  // the subclass's action buttons
    QButtonGroup* captureEnabledButtons;   // Stop
    QGridLayout* pageLayout;
    // The pause after an accepted or skipped item and after an error, so that
    // the last status text stays readable.
    int pauseMs = 1000;

public slots:
    // An item was accepted.
    virtual void slotSetDirtyBit() = 0;
    // Stops the probe and ends an open probe menu as Skip.
    void slotStopClicked();

private:
    int execMenu(bool retryOnly);
    // Ends the item after the tracker went away.
    bool endWithLostTracker(const QString& itemName, std::vector<XYZ::vector3>& points);
    void clearLiveView();
    void pause();

    KroProbe& probe_;
    QPointer<ProbeMenuDialog> openMenu_;
    // The action button that last handed the focus to Stop.
    QAbstractButton* captureStarter_ = nullptr;
    bool probeActive_ = false;
    QString lostStatus_;
};

}  // namespace quarn
