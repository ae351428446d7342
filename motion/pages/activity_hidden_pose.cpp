/*
 * Runs a live capture of its own and shows per-frame pedal-stroke values in a window with no
 * parent. Start calls the controller's runAcquisition, which blocks until the capture ends. While
 * it runs, the controller's per-frame signal reaches slotNewMotionDataAvailable, which passes
 * liveCapture to the readout and hands the reading to showReading for the labels and stick figure.
 * Once the capture returns, the result picks an error box or, when the capture was refused, a
 * rollback of the buttons and connection. Stop and closeEvent share one path. Deletion waits until
 * the Start handler has left the stack, and the factory at the end forwards each window's capture
 * signals to the page.
 */
#include "motion/pages/activity_hidden_pose.h"

#include "core/app/display_profile.h"
#include "motion/activity_pose_controller.h"
#include "motion/motion.h"
#include "motion/pages/cyclist_hidden_pose_drawing.h"
#include "motion/pages/knee_tracing_widget.h"
#include "platform/gui/message_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace quarn {
namespace {

// Pairs a row's label, marked for translation under the "ActivityHiddenPose" context and
// translated by tr at construction, with the object name given to that row's value label.
struct ValueRow {
    const char* label;
    const char* objectName;
};

// In the order of ActivityHiddenPose::Value, one grid row each from row 1.
constexpr ValueRow valueRows[ActivityHiddenPose::valueCount] = {
    {QT_TRANSLATE_NOOP("ActivityHiddenPose", "Cur Knee to Foot fore,left,up: "), "kneeToFootValue"},
    {QT_TRANSLATE_NOOP("ActivityHiddenPose", "Cur Knee to Spindle fore,left,up: "), "kneeToSpindleValue"},
    {QT_TRANSLATE_NOOP("ActivityHiddenPose", "Cur Foot Angle: "), "footAngleValue"},
    {QT_TRANSLATE_NOOP("ActivityHiddenPose", "Crank Angle: "), "crankAngleValue"},
    {QT_TRANSLATE_NOOP("ActivityHiddenPose", "3:00 Stroke KFOF: "), "kneeForwardOfFootValue"},
    {QT_TRANSLATE_NOOP("ActivityHiddenPose", "3:00 Stroke KFOS: "), "kneeForwardOfSpindleValue"},
    {QT_TRANSLATE_NOOP("ActivityHiddenPose", "3:00 Foot Angle: "), "footAngleAtThreeValue"},
    {QT_TRANSLATE_NOOP("ActivityHiddenPose", "Cadence: "), "cadenceValue"},
};

// Error texts shown after the capture returns; unlike the row labels, they are not passed through
// tr.
const QString notTrackingText =
    QStringLiteral("Error: 3D Tracker can not properly track the harness, please check the diagnostic screen.");
const QString markersLostText = QStringLiteral(
    "Error: 3D Tracker was not able to locate harness markers for several seconds.  The 3D tracker has been stopped.");
const QString trackerLostText = QStringLiteral("Error: The connection to the 3D tracker was lost.");

}  // namespace

// liveCapture starts as an empty Motion, so Stop can read its viewedSide even before any Start.
ActivityHiddenPose::ActivityHiddenPose(ActivityPoseController& controller, QWidget* parent)
    : ActivityCapturePage(parent), controller(controller), liveCapture(std::make_unique<Motion>()) {
    activityTitle = QStringLiteral("Hidden Pose Activity");
    setPalette(DisplayProfile::applicationPalette());
    setMinimumSize(800, 500);

    // The drawing gets the controller's capture flag and begins on the default pose for side 'R'.
    drawing = new CyclistHiddenPoseDrawing(controller.captureFlag(), this);
    drawing->showDefaultPose('R');
    transformBox = new QCheckBox(tr("Has Transform (created at > ~70rpm)"), this);
    transformBox->setObjectName(QStringLiteral("transformBox"));
    // Display only: showReading checks it for a measured reading and unchecks it for any other
    // outcome except tooFewFrames.
    transformBox->setEnabled(false);
    startButton = new QPushButton(tr("Start"), this);
    startButton->setObjectName(QStringLiteral("startButton"));
    stopButton = new QPushButton(tr("Stop"), this);
    stopButton->setObjectName(QStringLiteral("stopButton"));

    auto* grid = new QGridLayout(this);
    // The drawing takes a 15 by 15 cell block on the left. The value rows sit to its right in
    // columns 15 to 24, with the label over 7 columns and the value over 3, and the buttons are on
    // row 14.
    grid->addWidget(drawing, 0, 0, 15, 15);
    grid->addWidget(transformBox, 0, 15, 1, 10);
    // valueCount is 8, so rows 1 to 8 are filled. values[row] and valueRows[row] follow the Value
    // enum order, which showReading also relies on.
    for (int row = 0; row < valueCount; ++row) {
        grid->addWidget(new QLabel(tr(valueRows[row].label), this), row + 1, 15, 1, 7);
        QLabel* value = new QLabel(QStringLiteral("N/A"), this);
        value->setObjectName(QString::fromLatin1(valueRows[row].objectName));
        // As wide as the widest reading, so the columns stay put as values change.
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("( -0000,-0000,-0000)")));
        values[static_cast<std::size_t>(row)] = value;
        grid->addWidget(value, row + 1, 22, 1, 3);
    }
    grid->addWidget(startButton, 14, 19, 1, 3);
    grid->addWidget(stopButton, 14, 22, 1, 3);

    connect(startButton, &QPushButton::clicked, this, &ActivityHiddenPose::slotStartButtonClicked);
    connect(stopButton, &QPushButton::clicked, this, &ActivityHiddenPose::slotStopButtonClicked);
}

ActivityHiddenPose::~ActivityHiddenPose() = default;

// The whole capture happens inside this call. inStart stays raised until the end, message boxes
// included, because those run their own event loops in which the window can be closed.
void ActivityHiddenPose::slotStartButtonClicked() {
    qDebug() << "ActivityHiddenPose::slotStartButtonClicked";
    // Both captures would drive the one controller and tracker.
    if (controller.captureFlag().isRaised() || inStart) {
        qWarning() << "ActivityHiddenPose: another capture is running; this one is not started";
        return;
    }
    inStart = true;
    startButton->setEnabled(false);
    stopButton->setEnabled(true);
    // A fresh readout and an unchecked box keep readings of a previous run from carrying into this
    // one.
    readout.restart();
    transformBox->setChecked(false);
    // Each Start discards the previous run's frames.
    liveCapture = std::make_unique<Motion>();

    // The connection survives the capture's return and is removed only by Stop or a refusal.
    // UniqueConnection keeps repeated Starts from calling the slot several times per frame.
    connect(&controller, &ActivityPoseController::signalNewMotionDataAvailable, this,
            &ActivityHiddenPose::slotNewMotionDataAvailable, Qt::UniqueConnection);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The flag pairs this one setOverrideCursor with a single restore in restoreWaitCursor,
    // whichever runs first.
    waitCursorShown = true;
    emit signalCaptureActive();

    // capturing brackets only the controller call: the frame slot ignores frames outside it, and
    // Stop reads it to decide whether to finish the acquisition.
    capturing = true;
    const int result = controller.runAcquisition(*liveCapture);
    capturing = false;

    // The wait cursor goes with the first frame; a capture without frames still ends it.
    restoreWaitCursor();
    // Each failure result shows one modal box; any other result shows none.
    if (result == captureResult::notTracking) platform::showPlainMessage(notTrackingText);
    if (result == captureResult::markersLost) platform::showPlainMessage(markersLostText);
    if (result == captureResult::trackerLost) platform::showPlainMessage(trackerLostText);
    if (result == captureResult::refused) {
        // Nothing ran: whatever holds the tracker goes on.
        disconnect(&controller, &ActivityPoseController::signalNewMotionDataAvailable, this,
                   &ActivityHiddenPose::slotNewMotionDataAvailable);
        startButton->setEnabled(true);
        stopButton->setEnabled(false);
    }
    // Emitted for every result, refused included, so it always matches the signalCaptureActive
    // emitted above and the session tabs unlock.
    emit signalCaptureInactive();

    // A close that came while inside set closedWhileBusy instead of deleting, so the deletion
    // happens now that this call is leaving.
    inStart = false;
    if (closedWhileBusy) deleteLater();
}

// The buttons return to idle first; closeEvent also runs this.
void ActivityHiddenPose::slotStopButtonClicked() {
    startButton->setEnabled(true);
    stopButton->setEnabled(false);
    // The tracker is stopped only for this window's capture, or when no capture
    // runs at all: never under another window's running capture.
    if (capturing || !controller.captureFlag().isRaised()) controller.slotFinishAcquisition();
    // Removed on every Stop; the next Start connects again.
    disconnect(&controller, &ActivityPoseController::signalNewMotionDataAvailable, this,
               &ActivityHiddenPose::slotNewMotionDataAvailable);
    // Back to the default pose for the side of the last capture, since liveCapture outlives the
    // run.
    drawing->showDefaultPose(liveCapture->viewedSide);
}

// Stops first, so a closed window does not leave its capture running.
void ActivityHiddenPose::closeEvent(QCloseEvent* event) {
    slotStopButtonClicked();
    ActivityCapturePage::closeEvent(event);
    // The window has no parent: it goes once nothing of it runs on the stack.
    if (inStart)
        closedWhileBusy = true;
    else
        deleteLater();
}

void ActivityHiddenPose::slotNewMotionDataAvailable() {
    // After its capture has returned the connection stays until Stop; frames of
    // another window's capture are not this window's.
    if (!capturing) return;
    qDebug().noquote() << "ActivityHiddenPose::slotNewMotionDataAvailable CALLED SECRET FUNCTION";
    // The first frame takes down the wait cursor; later calls return at once on the flag.
    restoreWaitCursor();
    // The header says this runs before the frame is added, so the reading covers the frames
    // gathered so far.
    showReading(readout.update(*liveCapture));
}

// tooFewFrames leaves everything as shown, the box included. Any other unmeasured outcome unchecks
// the box but keeps the last values and figure.
void ActivityHiddenPose::showReading(const LivePoseReading& reading) {
    if (reading.outcome == LivePoseReading::Outcome::tooFewFrames) return;
    transformBox->setChecked(reading.outcome == LivePoseReading::Outcome::measured);
    if (reading.outcome != LivePoseReading::Outcome::measured) return;

    // Spindle and crank circle are drawn only when valid or found; otherwise the drawing keeps
    // what it last had.
    if (reading.spindle.isValid()) drawing->setLiveSpindlePoint(reading.spindle.x, reading.spindle.y);
    if (reading.crankCircleFound) drawing->setLiveCrankCircle(reading.crankCircle);
    // Listed in Value order, so texts[v] goes to values[v].
    const QString* texts[valueCount] = {
        &reading.kneeToFoot,        &reading.kneeToSpindle,        &reading.footAngle,        &reading.crankAngle,
        &reading.kneeForwardOfFoot, &reading.kneeForwardOfSpindle, &reading.footAngleAtThree, &reading.cadence,
    };
    for (int v = 0; v < valueCount; ++v) values[static_cast<std::size_t>(v)]->setText(*texts[v]);
    drawing->setFrame(reading.side, XYZ::origin, reading.markers);
}

// Safe to call any number of times: only the first call after a show restores the cursor.
void ActivityHiddenPose::restoreWaitCursor() {
    if (!waitCursorShown) return;
    waitCursorShown = false;
    QApplication::restoreOverrideCursor();
}

// Each window is made without a parent and frees itself through deleteLater in closeEvent. The
// lambda holds page and controller by reference, so both must outlive the view's use of the maker.
void openHiddenPoseWindowsFrom(KneeTracingWidget& view, ActivityCapturePage& page, ActivityPoseController& controller) {
    view.setHiddenPoseWindowMaker([&page, &controller]() -> QWidget* {
        auto* window = new ActivityHiddenPose(controller);
        // Signal-to-signal connections: the window's capture start and end are raised as the
        // page's own, so the page reacts as it does to its own captures.
        QObject::connect(window, &ActivityCapturePage::signalCaptureActive, &page,
                         &ActivityCapturePage::signalCaptureActive);
        QObject::connect(window, &ActivityCapturePage::signalCaptureInactive, &page,
                         &ActivityCapturePage::signalCaptureInactive);
        return window;
    });
}

}  // namespace quarn
