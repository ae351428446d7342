/*
 * The 3D pose capture page: a three-column measurement table, knee tracing and stick-figure views,
 * notes and watts fields, and buttons to capture, reset, save and load. Start runs the
 * controller's blocking runAcquisition into live_. Each frame signal arrives by direct connection
 * at slotNewMotionDataAvailable, which queues a redraw, trims live_ to the operator's
 * moving-average seconds and, once that window has filled, analyses the third column every 17th
 * frame. After the return, the result chooses the message, the analysis and the unsaved mark. Save
 * writes live_ as a .pose file in the active session's folder, and the load buttons put a chosen
 * capture into a table column or into live_. capturing_ refuses anything that would replace live_
 * while the controller fills it.
 */
#include "motion/pages/activity_pose_widget.h"

#include "core/app/display_profile.h"
#include "core/app/global_data.h"
#include "core/records/bike_frame.h"
#include "core/records/file_name_check.h"
#include "core/records/fixed_file_name.h"
#include "core/records/record_file_state.h"
#include "core/records/record_io.h"
#include "core/records/session.h"
#include "core/records/user_operator.h"
#include "foundation/rigid_transform.h"
#include "motion/activity_pose_controller.h"
#include "motion/motion.h"
#include "motion/pages/activity_hidden_pose.h"
#include "motion/pages/cyclist_pose_drawing.h"
#include "motion/pages/knee_tracing_widget.h"
#include "motion/pages/pose_measurement_table.h"
#include "motion/pages/pose_selection_window.h"
#include "motion/pose_dynamics.h"
#include "platform/clock.h"
#include "platform/gui/control_names.h"
#include "platform/gui/keyboard_walk.h"
#include "platform/gui/message_box.h"
#include "shell/damaged_file_notice.h"
#include "shell/invalid_file_name_box.h"
#include "shell/save_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QCommonStyle>
#include <QDebug>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

#include <vector>

namespace quarn {
namespace {

// The table's area scrolls only up and down, so it is never narrower than its
// widest row.
class RowsScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // Minimum width = the table's own minimum + both frame edges + a vertical scroll bar. For
    // example, 600 + 2 * 1 + 15 = 617, so the always-off horizontal bar is never needed.
    QSize minimumSizeHint() const override {
        QSize smallest = QScrollArea::minimumSizeHint();
        if (widget()) {
            smallest.setWidth(widget()->minimumSizeHint().width() + 2 * frameWidth() +
                              verticalScrollBar()->sizeHint().width());
        }
        return smallest;
    }
};

// Refreshes between two analyses of the live capture once its window is full.
constexpr int analysisInterval = 17;

// Added to a capture's title at save from its viewed side ('L' or 'R') and stripped again by
// titleWithoutSide.
const QString leftSuffix = QStringLiteral(" (Left)");
const QString rightSuffix = QStringLiteral(" (Right)");

// May be null; the helpers below fall back when no operator is set.
const UserOperator* currentOperator() {
    return GlobalData::instance()->currentOperator;
}

// False when no operator is set.
bool diffColumnShown() {
    const UserOperator* op = currentOperator();
    return op != nullptr && op->displayDiffColumn;
}

// The operator's moving-average window, in seconds.
double movingAverageSeconds() {
    // Without an operator, a default-constructed UserOperator supplies the value.
    const UserOperator* op = currentOperator();
    return op != nullptr ? op->slidingWindowStrokeCount : UserOperator().slidingWindowStrokeCount;
}

// Invalid points with a KZ::unsetValue radius; giving it to the drawing clears its crank circle.
XYZ::circle unsetCircle() {
    return XYZ::circle(XYZ::invalidPoint, XYZ::invalidPoint, KZ::unsetValue);
}

// The title a stored capture is offered under: without the side it was saved with.
QString titleWithoutSide(const QString& title) {
    // Strips at most one suffix. For example, "Ride (Left)" has 11 characters and the suffix 7, so
    // left(4) gives "Ride".
    for (const QString& suffix : {leftSuffix, rightSuffix}) {
        if (title.endsWith(suffix)) return title.left(title.size() - suffix.size());
    }
    return title;
}

}  // namespace

// live_ starts as an empty Motion, so the drawings and analyses below always have a capture to
// read.
ActivityPoseWidget::ActivityPoseWidget(ActivityPoseController& controller, QWidget* parent)
    : ActivityCapturePage(parent), controller_(controller), live_(std::make_unique<Motion>()) {
    activityTitle = tr("3D Pose Activity");
    const DisplayProfile* display = DisplayProfile::instance();

    notesLabel = new QLabel(tr("Capture Notes: "), this);
    groupLabel = new QLabel(tr("Measurement Group: "), this);
    wattsLabel = new QLabel(tr("Watts: "), this);
    for (QLabel* label : {notesLabel, groupLabel, wattsLabel}) label->setFont(display->displayFont(7));

    startButton = new QPushButton(tr("Start Capture"), this);
    stopButton = new QPushButton(tr("Stop Capture"), this);
    resetButton = new QPushButton(tr("Reset"), this);
    saveButton = new QPushButton(tr("Save"), this);
    loadFirstColumnButton = new QPushButton(tr("Load Column 1"), this);
    loadSecondColumnButton = new QPushButton(tr("Load Column 2"), this);
    loadThirdColumnButton = new QPushButton(tr("Load Column 3"), this);
    measurementGroupCombo = new QComboBox(this);
    for (QWidget* w :
         std::initializer_list<QWidget*>{startButton, stopButton, resetButton, saveButton, loadFirstColumnButton,
                                         loadSecondColumnButton, loadThirdColumnButton, measurementGroupCombo}) {
        w->setFont(display->displayFont(3));
    }
    // Save stays off until a capture or a notes edit raises dirtyBit.
    saveButton->setEnabled(false);

    kneeTracing = new KneeTracingWidget(this);
    // The key sequence typed in the knee view opens the hidden live-pose window.
    openHiddenPoseWindowsFrom(*kneeTracing, *this, controller_);
    poseDrawing = new CyclistPoseDrawing(controller_.captureFlag(), this);
    for (QWidget* view : std::initializer_list<QWidget*>{kneeTracing, poseDrawing}) {
        view->setMinimumSize(220, 220);
        view->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    }

    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(groupLabel, 1);
    groupRow->addWidget(measurementGroupCombo, 1);
    auto* loadRow = new QHBoxLayout;
    for (QPushButton* load : {loadFirstColumnButton, loadSecondColumnButton, loadThirdColumnButton})
        loadRow->addWidget(load);

    notesEdit = new QTextEdit(this);
    wattsEdit = new QLineEdit(this);
    // Only whole numbers can be typed; the text is stored as-is in the capture's watts at save.
    wattsEdit->setValidator(new QIntValidator(wattsEdit));

    tableScrollArea = new RowsScrollArea(this);
    // Parented to the scroll area so it is deleted with it; setStyle does not take ownership of
    // the style.
    auto* plainStyle = new QCommonStyle;
    plainStyle->setParent(tableScrollArea);
    tableScrollArea->setStyle(plainStyle);
    tableScrollArea->setWidgetResizable(true);
    // No sideways scrolling: RowsScrollArea widens itself instead.
    tableScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The table follows the group box by itself.
    table = new PoseMeasurementTable(tableScrollArea, measurementGroupCombo, this);
    table->buildMeasurementTable();

    lostFramesLabel = new QLabel(this);
    lostFramesLabel->setFont(display->displayFont(3));
    lostFramesLabel->setWordWrap(true);
    lostFramesLabel->hide();

    connect(startButton, &QPushButton::clicked, this, &ActivityPoseWidget::slotStartButtonClicked);
    connect(stopButton, &QPushButton::clicked, this, &ActivityPoseWidget::slotStopButtonClicked);
    connect(resetButton, &QPushButton::clicked, this, &ActivityPoseWidget::slotResetButtonClicked);
    connect(saveButton, &QPushButton::clicked, this, &ActivityPoseWidget::slotSaveButtonClicked);
    connect(loadFirstColumnButton, &QPushButton::clicked, this, &ActivityPoseWidget::slotLoadFirstColumnButtonClicked);
    connect(loadSecondColumnButton, &QPushButton::clicked, this,
            &ActivityPoseWidget::slotLoadSecondColumnButtonClicked);
    connect(loadThirdColumnButton, &QPushButton::clicked, this, &ActivityPoseWidget::slotLoadThirdColumnButtonClicked);
    // Stop and the destructor end the controller's acquisition through this signal.
    connect(this, &ActivityPoseWidget::signalFinishAcquisition, &controller_,
            &ActivityPoseController::slotFinishAcquisition);
    // Any notes edit marks the capture unsaved, including the setPlainText done when column 3 is
    // loaded.
    connect(notesEdit, &QTextEdit::textChanged, this, &ActivityPoseWidget::slotSetDirtyBit);
    // Each new table layout runs the frame handler. Outside a capture it redraws at once; it also
    // trims live_ and advances the analysis step.
    connect(table, &PoseMeasurementTable::sigTableLaidOut, this, &ActivityPoseWidget::slotNewMotionDataAvailable);
    connect(table, &PoseMeasurementTable::sigKneeTilt, kneeTracing, &KneeTracingWidget::setKneeTilt);

    pageLayout = new QGridLayout(this);
    // Grid: the table block spans rows 0 to 14 of columns 0 to 24, the views columns 26 to 35, and
    // the fields and buttons columns 37 to 46.
    pageLayout->addLayout(groupRow, 0, 0, 1, 25);
    pageLayout->addLayout(loadRow, 1, 0, 1, 25);
    pageLayout->addLayout(table->headerGrid(), 2, 0, 1, 25);
    // The lost-frames note stands under the table, in the table's own cells.
    auto* tableColumn = new QVBoxLayout;
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->addWidget(tableScrollArea);
    tableColumn->addWidget(lostFramesLabel);
    pageLayout->addLayout(tableColumn, 3, 0, 12, 25);
    pageLayout->addWidget(kneeTracing, 0, 26, 8, 10);
    pageLayout->addWidget(poseDrawing, 8, 26, 7, 10);
    pageLayout->addWidget(wattsLabel, 0, 37, 1, 10);
    pageLayout->addWidget(wattsEdit, 1, 37, 1, 10);
    pageLayout->addWidget(notesLabel, 2, 37, 1, 10);
    pageLayout->addWidget(notesEdit, 3, 37, 10, 10);
    pageLayout->addWidget(startButton, 13, 37, 1, 5);
    pageLayout->addWidget(stopButton, 13, 42, 1, 5);
    pageLayout->addWidget(resetButton, 14, 37, 1, 5);
    pageLayout->addWidget(saveButton, 14, 42, 1, 5);

    // Built, laid out and its group box filled once the header grid sits in the page grid.
    table->buildMeasurementTable();
    table->layoutMeasurementTable();
    table->fillMeasurementGroupCombo();
    platform::nameFieldsByLabels(*this);

    startButton->setEnabled(true);
    stopButton->setEnabled(false);
    saveButton->setEnabled(false);
    // With the diff column shown, column 2's button names the difference instead of a loaded
    // capture.
    if (diffColumnShown()) loadSecondColumnButton->setText(secondColumnButtonText());

    poseDrawing->showDefaultPose(live_->viewedSide);
    poseDrawing->repaint();
    poseDrawing->show();

    // All three columns are analysed at start; the third analyses the empty live_.
    table->analyzeFirstColumn();
    table->analyzeSecondColumn();
    analyzeThirdColumn();
}

ActivityPoseWidget::~ActivityPoseWidget() {
    // A page closed with its session during a capture leaves the controller
    // nothing of its own to fill.
    if (capturing_) {
        emit signalFinishAcquisition();
        disconnect(&controller_, nullptr, this, nullptr);
    }
    // A page destroyed mid-capture does not leave the wait cursor up.
    restoreWaitCursor();
}

// Refused during a capture or when unsaved data is not to be overwritten. Otherwise the whole
// capture runs inside this call.
void ActivityPoseWidget::slotStartButtonClicked() {
    if (capturing_ || !mayReplaceUnsavedCapture()) return;

    // Column 3's crank attempts restart with each capture.
    table->columnAnalysis(3).crankAttempts = 0;
    qDebug() << "ActivityPoseWidget::slotStartButtonClicked";
    // The previous capture is dropped here; mayReplaceUnsavedCapture has already asked if it was
    // unsaved.
    live_ = std::make_unique<Motion>();
    live_->resetReferenceStatistics();
    live_->clearFrames();
    // Restarts the window-fill latch and the every-17th-frame analysis count.
    windowFull_ = false;
    analysisStep_ = 0;

    // DirectConnection: the slot runs inside the controller's emit during runAcquisition, so it
    // sees live_ as of that frame; drawing is deferred through scheduleDrawings.
    connect(&controller_, &ActivityPoseController::signalNewMotionDataAvailable, this,
            &ActivityPoseWidget::slotNewMotionDataAvailable, Qt::DirectConnection);
    showWaitCursor();
    // Raised before the buttons change; every slot that could replace live_ returns while it is
    // set.
    capturing_ = true;
    emit signalCaptureActive();
    stopButton->setEnabled(true);
    platform::passFocus(*startButton, *stopButton);
    for (QPushButton* refused :
         {startButton, saveButton, resetButton, loadFirstColumnButton, loadSecondColumnButton, loadThirdColumnButton}) {
        refused->setEnabled(false);
    }
    // The capture is stamped with the time its start was clicked.
    live_->dateTime = platform::currentDateTime();
    loadThirdColumnButton->setText(QStringLiteral("3: ") + tr("Now"));

    // Returns only when the capture has ended.
    const int result = controller_.runAcquisition(*live_);
    capturing_ = false;
    // Every result except refused updates the lost-frames note; a refusal leaves the previous
    // note.
    if (result != captureResult::refused) showLostFrames(controller_.lostFrames());

    switch (result) {
        case captureResult::notTracking:
        case captureResult::markersLost:
            // Stops and restores the cursor before the modal box; these cases also reach the final
            // slotStopButtonClicked after the switch.
            slotStopButtonClicked();
            restoreWaitCursor();
            platform::showPlainMessage(
                result == captureResult::notTracking
                    ? tr("Error: 3D Tracker can not properly track the harness, please check the diagnostic screen.")
                    : tr("Error: 3D Tracker was not able to locate harness markers for several seconds.  The 3D "
                         "tracker has been stopped."));
            break;
        case captureResult::trackerLost:
            // What was captured before the loss is a capture: analysed, and
            // unsaved before the box opens its own event loop.
            analyzeThirdColumn();
            if (diffColumnShown()) table->analyzeSecondColumn();
            slotSetDirtyBit();
            restoreWaitCursor();
            platform::showPlainMessage(
                tr("Error: The connection to the 3D tracker was lost. The frames captured "
                   "before the loss are kept and can be saved."));
            break;
        case captureResult::refused:
            // Another capture holds the tracker: leave it running.
            endCaptureOnPage();
            restoreWaitCursor();
            platform::showPlainMessage(tr("Error: 3D Tracker is busy with another capture, please try again later."));
            // Returns without emitting signalFinishAcquisition, so the other capture keeps the
            // tracker.
            return;
        default:
            // A normal end: analyse the new capture, refresh the difference column when shown, and
            // mark it unsaved.
            analyzeThirdColumn();
            if (diffColumnShown()) table->analyzeSecondColumn();
            slotSetDirtyBit();
            break;
    }
    // capturing_ is now false, so endCaptureOnPage restores the idle buttons, with Save following
    // dirtyBit.
    slotStopButtonClicked();
}

// True without asking when nothing is unsaved; otherwise only on a Yes answer.
bool ActivityPoseWidget::mayReplaceUnsavedCapture() {
    return !dirtyBit || platform::askQuestion(nullptr, tr("Unsaved Pose data"),
                                              tr("You have unsaved pose data, do you wish to overwrite this data?"),
                                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// Reports the controller's state, which may belong to another window's capture.
bool ActivityPoseWidget::captureRunning() const {
    return controller_.isRunning();
}

// This page's own capture ends through the page path; otherwise whatever the controller runs is
// finished directly.
void ActivityPoseWidget::stopCapture() {
    if (capturing_) {
        slotStopButtonClicked();
    } else {
        controller_.slotFinishAcquisition();
    }
}

// Asks the controller to finish before the page returns to idle.
void ActivityPoseWidget::slotStopButtonClicked() {
    emit signalFinishAcquisition();
    endCaptureOnPage();
}

// Can run twice for one capture (Stop during the capture, then again after the return); each run
// emits signalCaptureInactive.
void ActivityPoseWidget::endCaptureOnPage() {
    emit signalCaptureInactive();
    disconnect(&controller_, &ActivityPoseController::signalNewMotionDataAvailable, this,
               &ActivityPoseWidget::slotNewMotionDataAvailable);
    // Inside the capture (Stop clicked) the buttons wait until the controller
    // has returned, so no click can replace the capture it still holds; till
    // then Stop keeps the focus, which then goes straight to Start.
    if (!capturing_) {
        setIdleButtons();
        platform::passFocus(*stopButton, *startButton);
        stopButton->setEnabled(false);
    }
    // The figure returns to its default pose and the crank circle and spindle point are cleared.
    poseDrawing->showDefaultPose(live_->viewedSide);
    poseDrawing->setCrankCircle(unsetCircle());
    poseDrawing->setSpindlePoint(KZ::unsetValue, KZ::unsetValue, KZ::unsetValue);
}

// For example, 0 hides and empties the note, 1 uses the singular text, and 5 reads "5 frames".
void ActivityPoseWidget::showLostFrames(int lost) {
    lostFramesLabel->setVisible(lost > 0);
    lostFramesLabel->setText(
        lost == 1  ? tr("The tracker sent 1 frame faster than it could be read; this capture lacks it.")
        : lost > 1 ? tr("The tracker sent %1 frames faster than they could be read; this capture lacks them.").arg(lost)
                   : QString());
}

// Every button but Save is enabled; Save follows dirtyBit.
void ActivityPoseWidget::setIdleButtons() {
    for (QPushButton* button :
         {startButton, resetButton, loadFirstColumnButton, loadSecondColumnButton, loadThirdColumnButton}) {
        button->setEnabled(true);
    }
    saveButton->setEnabled(dirtyBit);
}

// Finishes any acquisition and drops live_; the table columns and dirtyBit are left as they are.
void ActivityPoseWidget::slotResetButtonClicked() {
    if (capturing_) return;
    slotStopButtonClicked();
    live_ = std::make_unique<Motion>();
}

void ActivityPoseWidget::slotSetDirtyBit() {
    dirtyBit = true;
    // Save stays off during a capture; setIdleButtons enables it once the capture has returned.
    saveButton->setEnabled(!capturing_);
    saveButton->setText(tr("Save"));
}

// Clears the unsaved mark; Save is disabled and relabelled until the next change.
void ActivityPoseWidget::markSaved() {
    dirtyBit = false;
    saveButton->setEnabled(false);
    saveButton->setText(tr("Saved"));
}

void ActivityPoseWidget::showWaitCursor() {
    // Guarded so nested shows push one override cursor only.
    if (waitCursorShown_) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    waitCursorShown_ = true;
}

void ActivityPoseWidget::restoreWaitCursor() {
    if (!waitCursorShown_) return;
    waitCursorShown_ = false;
    // The table's analysis may have taken it down already.
    if (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
}

void ActivityPoseWidget::slotNewMotionDataAvailable() {
    // Fewer than three frames: nothing is drawn or analysed.
    if (live_->frameCount() < 3) {
        qDebug() << " third motion data has less than three sample groups";
        return;
    }
    restoreWaitCursor();
    if (capturing_) {
        scheduleDrawings();
    } else {
        updateDrawings();
    }

    // trimToSeconds returns the remaining count. A count below the one before means frames fell
    // out, so the window is full; for example, 240 trimmed to 230. The latch holds until the next
    // Start.
    const int before = live_->frameCount();
    if (live_->trimToSeconds(movingAverageSeconds()) < before) windowFull_ = true;
    // Until the window first fills, the third column is cleared on each frame.
    if (!windowFull_) {
        table->clearThirdColumn();
        return;
    }
    // analysisStep_ cycles from 0 to 16 over full-window frames: at 16 the analysis runs and the
    // step is set to -1, so the increment below brings it back to 0. The first analysis is on the
    // 17th full frame.
    if (analysisStep_ == analysisInterval - 1) {
        analyzeThirdColumn();
        analysisStep_ = -1;
    }
    ++analysisStep_;
}

void ActivityPoseWidget::scheduleDrawings() {
    // Coalesces redraws: at most one queued call is pending, however many frames arrive.
    if (drawingsScheduled_) return;
    drawingsScheduled_ = true;
    // The queued call runs when the event loop next handles queued calls, outside the controller's
    // emit.
    QMetaObject::invokeMethod(
        this,
        [this] {
            drawingsScheduled_ = false;
            // A capture that ended meanwhile has shown its default pose.
            if (capturing_) updateDrawings();
        },
        Qt::QueuedConnection);
}

void ActivityPoseWidget::analyzeThirdColumn() {
    // The cursor is restored before the analysis starts.
    restoreWaitCursor();
    table->analyzeThirdColumn(*live_);
}

// The table's analysed copy gives a transform whose inverse maps analysis coordinates back to the
// tracker's. With no copy or an invalid transform, only the spindle point is cleared; the crank
// circle is left as it was.
void ActivityPoseWidget::updateDrawings() {
    const Motion* analysedCopy = table->analysedCopy();
    const XYZ::rigidTransform toTracker =
        analysedCopy != nullptr ? analysedCopy->analysisTransform().inverse() : XYZ::invalidTransform;
    if (!toTracker.isValid()) {
        poseDrawing->setSpindlePoint(KZ::unsetValue, KZ::unsetValue, KZ::unsetValue);
    } else {
        const XYZ::circle analysed = analysedCopy->crankCircle();
        XYZ::circle crank = analysed;
        // An invalid circle is passed on unchanged; a valid one keeps its radius and has its
        // centre moved into tracker coordinates.
        if (analysed.isValid()) {
            crank = XYZ::circle::copyCenterAndRadius(analysed);
            crank.setCenter(toTracker.apply(analysed.center()));
        }
        poseDrawing->setCrankCircle(crank);
        updateSpindlePoint(*analysedCopy, toTracker);
    }

    // The figure's side comes from column 3's analysis, not from live_.
    const char side = table->columnAnalysis(3).side;
    if (live_->frameCount() > 0) {
        poseDrawing->setFrame(side, XYZ::origin, *live_->lastFrame());
    } else {
        poseDrawing->showDefaultPose(side);
    }

    // Only frames whose knee was seen add to the path, in frame order.
    std::vector<XYZ::vector3> kneePath;
    kneePath.reserve(static_cast<std::size_t>(live_->frameCount()));
    for (const MotionFrame* f = live_->firstFrame(); f != nullptr; f = live_->nextFrame(f)) {
        if (f->seen(marker::knee)) kneePath.push_back(f->position(marker::knee));
    }
    kneeTracing->setKneePath(live_->viewedSide, std::move(kneePath));
    kneeTracing->updateKneePath();
}

// The pedal spindle of the newest frame as the analysis defines it: the
// offset it found, turned with the foot in its own frame, and brought back
// into the tracker's coordinates.
void ActivityPoseWidget::updateSpindlePoint(const Motion& analysed, const XYZ::rigidTransform& toTracker) {
    // Needs a newest frame with foot and heel seen and a valid offset; otherwise it returns and
    // the previous spindle point stays.
    const MotionFrame* newest = live_->lastFrame();
    const XYZ::vector3 offset = live_->pedalSpindleOffset();
    if (newest == nullptr || !newest->seen(marker::foot) || !newest->seen(marker::heel) || !offset.isValid()) return;

    // A copy, so live_'s own frame is not moved; only foot and heel go into the analysis frame.
    MotionFrame footAndHeel = *newest;
    for (int m : {int(marker::foot), int(marker::heel)})
        analysed.analysisTransform().applyInPlace(footAndHeel.position(m));
    const XYZ::vector3 spindle = toTracker.apply(analysed.pedalSpindlePosition(footAndHeel, offset));
    if (spindle.isValid()) {
        poseDrawing->setSpindlePoint(spindle.x, spindle.y, spindle.z);
    } else {
        poseDrawing->setSpindlePoint(KZ::unsetValue, KZ::unsetValue, KZ::unsetValue);
    }
}

// Only an unsaved capture outside a capture can be saved.
void ActivityPoseWidget::slotSaveButtonClicked() {
    if (!dirtyBit || capturing_) return;

    // 'L' and 'R' pick a suffix; any other side leaves it empty, which refuses the save below.
    const QString suffix = live_->viewedSide == 'L' ? leftSuffix : live_->viewedSide == 'R' ? rightSuffix : QString();
    QString title;
    {
        // The dialog is scoped so it is gone before any later box opens.
        SaveDialog dialog(titleWithoutSide(live_->title), suffix + QStringLiteral(".pose"), this);
        if (dialog.exec() != QDialog::Accepted) return;
        title = dialog.title();
    }

    // Whatever the answer, the capture is not saved.
    if (suffix.isEmpty()) {
        platform::askQuestion(nullptr, tr("Can't determine viewing side"),
                              tr("There was not enough data to determine which side was being viewed and therefore "
                                 "this data set cannot be saved."),
                              QMessageBox::Yes | QMessageBox::No);
        return;
    }
    // The side goes back onto the chosen title, e.g. "Ride" + " (Left)".
    live_->title = title + suffix;
    live_->notes = notesEdit->toPlainText();
    live_->watts = wattsEdit->text();

    const Session* session = GlobalData::instance()->activeSession;
    // With no active session, the folder is empty and so is target.
    const QString folder = session != nullptr ? folderOfFile(toQString(session->file_name())) : QString();
    const QString fileName = live_->title + QStringLiteral(".pose");
    const QString target = folder.isEmpty() ? QString() : childPath(folder, fileName);
    // Found in any letter case, so that the folder stays usable where names
    // ignore it; the new file replaces the old one only once it is safely written.
    const QString existing = fileIgnoringCase(folder, fileName);
    // A damaged capture under that name is kept for whoever can mend it.
    if (!existing.isEmpty()) {
        // A damaged existing file stops the save and is left in place.
        const RecordFileState state = checkRecordFile<Motion>(existing);
        if (state.isDamaged()) {
            showDamagedFileBox(nullptr, state.failure());
            return;
        }
    }
    // Declining the override leaves the capture unsaved.
    if (!existing.isEmpty() &&
        platform::askQuestion(nullptr, QStringLiteral("File Override?"),
                              QStringLiteral("This Pose file name already exists, would you like to override this "
                                             "file?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        return;
    }

    const XYZ::vector3 offset = live_->pedalSpindleOffset();
    if (offset.isValid()) {
        qDebug() << "ActivityPoseWidget::slotSaveButtonClicked"
                 << " mThirdColumnMotionData->pedalSpindleOffset().X(): " << offset.x;
    }
    // On failure a box is shown and the capture stays unsaved.
    const KZ::file_result written = writeRecordInFolder(*live_, folder, fileName);
    if (!written) {
        qWarning().noquote() << "ActivityPoseWidget: could not save" << fileName << "in the session folder" << folder;
        showFileWriteErrorBox(nullptr, written);
        return;
    }
    // After a successful write, an old file whose name differs only in letter case from target
    // (e.g. "ride (left).pose") is removed; one with the same name was just overwritten.
    if (existing != target) QFile::remove(existing);
    markSaved();
}

// Modal. picked turns true only when the window emitted a selection; the chosen member then gets
// the raw Motion pointer and takes ownership of it.
bool ActivityPoseWidget::runSelectionWindow(void (ActivityPoseWidget::*chosen)(Motion*, BikeFrame*)) {
    bool picked = false;
    PoseSelectionWindow window(this);
    connect(&window, &PoseSelectionWindow::sigPoseActivitySelected, this,
            [this, chosen, &picked](Motion* motion, BikeFrame* bikeFrame) {
                picked = true;
                (this->*chosen)(motion, bikeFrame);
            });
    window.exec();
    return picked;
}

void ActivityPoseWidget::slotLoadFirstColumnButtonClicked() {
    if (capturing_) return;
    runSelectionWindow(&ActivityPoseWidget::slotFirstColumnDataSelected);
}

void ActivityPoseWidget::slotLoadSecondColumnButtonClicked() {
    if (capturing_) return;
    // While the difference column is shown, column 2 cannot take a loaded capture.
    if (diffColumnShown()) {
        platform::askQuestion(nullptr, tr("Can not load value with current options"),
                              tr("Please deselect the \"Display diff column in 3D Capture\" option in your profile "
                                 "before attempting to load a pose into this column."),
                              QMessageBox::Ok);
        return;
    }
    runSelectionWindow(&ActivityPoseWidget::slotSecondColumnDataSelected);
}

void ActivityPoseWidget::slotLoadThirdColumnButtonClicked() {
    // markSaved after a pick clears the unsaved mark that setPlainText raises, through
    // textChanged, while the third column loads.
    if (capturing_ || !mayReplaceUnsavedCapture()) return;
    // Closed without a choice, the window leaves the capture and its unsaved mark.
    if (runSelectionWindow(&ActivityPoseWidget::slotThirdColumnDataSelected)) markSaved();
}

// Ownership is taken at once, so the capture is deleted on the early return.
void ActivityPoseWidget::slotFirstColumnDataSelected(Motion* motion, BikeFrame*) {
    std::unique_ptr<Motion> chosen(motion);
    if (!chosen || capturing_) return;
    qDebug() << "Reseting first pose dyn";
    table->loadFirstColumn(std::move(chosen));
    loadFirstColumnButton->setText(QStringLiteral("1: ") + motion->title);
    if (diffColumnShown()) table->analyzeSecondColumn();
    table->analyzeFirstColumn();
}

void ActivityPoseWidget::slotSecondColumnDataSelected(Motion* motion, BikeFrame*) {
    std::unique_ptr<Motion> chosen(motion);
    if (!chosen || capturing_) return;
    qDebug() << "Reseting second pose dyn";
    table->loadSecondColumn(std::move(chosen));
    loadSecondColumnButton->setText(QStringLiteral("2: ") + motion->title);
    table->analyzeSecondColumn();
}

// Replaces live_ with the chosen capture and restarts column 3's analysis state before analysing
// and drawing it.
void ActivityPoseWidget::slotThirdColumnDataSelected(Motion* motion, BikeFrame*) {
    std::unique_ptr<Motion> chosen(motion);
    // The capture being filled stays until the controller has returned.
    if (!chosen || capturing_) return;
    live_ = std::move(chosen);
    qDebug() << "Reseting third pose dyn";
    table->columnAnalysis(3).reset();
    table->columnAnalysis(3).crankAttempts = 0;
    loadThirdColumnButton->setText(QStringLiteral("3: ") + motion->title);
    notesEdit->setPlainText(motion->notes);
    wattsEdit->setText(motion->watts);
    analyzeThirdColumn();
    updateDrawings();
}

// The difference label wins over a loaded capture's title; with neither, the plain load label is
// shown.
QString ActivityPoseWidget::secondColumnButtonText() const {
    if (diffColumnShown()) return QStringLiteral("2: ") + tr("Difference");
    if (const Motion* second = table->secondColumnMotion()) return QStringLiteral("2: ") + second->title;
    return tr("Load Column 2");
}

// Relabels column 2 and lets the table apply the new profile to the current capture.
void ActivityPoseWidget::slotProfileChanged() {
    loadSecondColumnButton->setText(secondColumnButtonText());
    table->applyProfileChange(*live_);
}

void ActivityPoseWidget::resizeEvent(QResizeEvent* event) {
    // The knee tracing is redrawn for its new size before the base class handles the event.
    kneeTracing->redraw();
    ActivityCapturePage::resizeEvent(event);
}

}  // namespace quarn
