#pragma once
// The session's 3D pose page. Start runs a capture of the rider through the
// program's capture controller, handed to the page, while the stick figure and the knee path follow the
// live frames; once the capture spans the operator's moving-average window, the
// live capture is analysed again every 17th frame into the third column of the
// measurement table. Captures stored in the session folders load into the three
// columns through the pose selection window, and Save writes the live capture as
// "<title> (Left).pose" or "<title> (Right).pose" into the active session's folder.
//
// While a capture runs the page locks the other session tabs and refuses Start,
// Reset, Save and the three Loads, so nothing replaces or saves the capture that
// is being filled.

#include "shell/activity_pages.h"

#include <memory>

namespace XYZ {
struct rigidTransform;
}

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QResizeEvent;
class QScrollArea;
class QTextEdit;

namespace quarn {

class ActivityPoseController;
class BikeFrame;
class CyclistPoseDrawing;
class KneeTracingWidget;
class Motion;
class PoseMeasurementTable;

class ActivityPoseWidget : public ActivityCapturePage {
    Q_OBJECT

public:
    // The controller captures for this page and its live-pose windows; it outlives the page.
    explicit ActivityPoseWidget(ActivityPoseController& controller, QWidget* parent = nullptr);
    ~ActivityPoseWidget() override;

    // Column 3: the capture being made, or the pose loaded into it.
    const Motion& liveMotion() const { return *live_; }
    PoseMeasurementTable* measurementTable() const { return table; }

    // A capture of the controller runs: this page's, or a live-pose window's
    // opened from it. Stopping it ends either.
    bool captureRunning() const override;
    void stopCapture() override;

    QLabel* groupLabel;
    QComboBox* measurementGroupCombo;
    QPushButton* loadFirstColumnButton;
    QPushButton* loadSecondColumnButton;
    QPushButton* loadThirdColumnButton;
    KneeTracingWidget* kneeTracing;
    CyclistPoseDrawing* poseDrawing;
    QLabel* wattsLabel;
    QLineEdit* wattsEdit;
    QLabel* notesLabel;
    QTextEdit* notesEdit;
    QPushButton* startButton;
    QPushButton* stopButton;
    QPushButton* resetButton;
    QPushButton* saveButton;
    QScrollArea* tableScrollArea;
    // Shown under the table when the last capture lacks frames the tracker sent.
    QLabel* lostFramesLabel;

signals:
    // Reaches the capture controller's stop.
    void signalFinishAcquisition();

public slots:
    void slotStartButtonClicked();
    void slotStopButtonClicked();
    void slotResetButtonClicked();
    void slotSaveButtonClicked();
    void slotLoadFirstColumnButtonClicked();
    void slotLoadSecondColumnButtonClicked();
    void slotLoadThirdColumnButtonClicked();
    // Once per tracker frame during a capture, before the frame is added.
    void slotNewMotionDataAvailable();
    void slotProfileChanged() override;
    void slotSetDirtyBit();
    // Each takes the chosen pose over (and drops it while a capture runs); the
    // bike frame stays the sender's.
    void slotFirstColumnDataSelected(Motion* motion, BikeFrame* bikeFrame);
    void slotSecondColumnDataSelected(Motion* motion, BikeFrame* bikeFrame);
    void slotThirdColumnDataSelected(Motion* motion, BikeFrame* bikeFrame);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The stick figure, crank and knee path from the live capture.
    void updateDrawings();
    // Draws the newest frame once the frames waiting now are taken: frames that
    // come together are drawn once.
    void scheduleDrawings();
    void showLostFrames(int lost);
    void updateSpindlePoint(const Motion& analysed, const XYZ::rigidTransform& toTracker);
    // Runs the selection window; `chosen` receives the pose picked, if any.
    // Whether one was.
    bool runSelectionWindow(void (ActivityPoseWidget::*chosen)(Motion*, BikeFrame*));
    // Stops the capture's effects on the page without asking the controller to
    // stop; Start, Save and the Loads come back only once no capture runs.
    void endCaptureOnPage();
    void setIdleButtons();
    void showWaitCursor();
    void restoreWaitCursor();
    void markSaved();
    // Asks before an unsaved capture is replaced; true to go on.
    bool mayReplaceUnsavedCapture();
    QString secondColumnButtonText() const;
    void analyzeThirdColumn();

    ActivityPoseController& controller_;
    QGridLayout* pageLayout;
    PoseMeasurementTable* table;
    std::unique_ptr<Motion> live_;
    bool capturing_ = false;
    bool waitCursorShown_ = false;
    // Set once the live capture has filled the moving-average window; the
    // refreshes since then, counted to run the analysis on every 17th one. Both
    // start afresh with each capture.
    bool windowFull_ = false;
    int analysisStep_ = 0;
    bool drawingsScheduled_ = false;
};

}  // namespace quarn
