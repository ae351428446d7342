#pragma once
// The session's 3D pose page. Start runs a capture of the rider through the
// shared capture controller while the stick figure and the knee path follow the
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

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QResizeEvent;
class QScrollArea;
class QTextEdit;

namespace quarn {

class BikeFrame;
class CyclistPoseDrawing;
class KneeTracingWidget;
class Motion;

class ActivityPoseWidget : public ActivityCapturePage {
    Q_OBJECT

public:
    explicit ActivityPoseWidget(QWidget* parent = nullptr);
    ~ActivityPoseWidget() override;

    // Column 3: the capture being made, or the pose loaded into it.
    const Motion& liveMotion() const { return *live_; }
    // Loaded into columns 1 and 2; null until one is.
    const Motion* firstColumnMotion() const { return firstColumn_.get(); }
    const Motion* secondColumnMotion() const { return secondColumn_.get(); }
    bool isCapturing() const { return capturing_; }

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
    void slotMeasComboBoxChanged(const QString& title);
    // Once per tracker frame during a capture, before the frame is added.
    void slotNewMotionDataAvailable();
    void slotProfileChanged() override;
    void slotSetDirtyBit();
    // Each takes the chosen pose over; the bike frame stays the sender's.
    void slotFirstColumnDataSelected(Motion* motion, BikeFrame* bikeFrame);
    void slotSecondColumnDataSelected(Motion* motion, BikeFrame* bikeFrame);
    void slotThirdColumnDataSelected(Motion* motion, BikeFrame* bikeFrame);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The stick figure, crank and knee path from the live capture.
    void updateDrawings();
    void updateSpindlePoint();
    // Runs the selection window; `chosen` receives the pose picked, if any.
    void runSelectionWindow(void (ActivityPoseWidget::*chosen)(Motion*, BikeFrame*));
    // Stops the capture's effects on the page without asking the controller to
    // stop; Start, Save and the Loads come back only once no capture runs.
    void endCaptureOnPage();
    void setIdleButtons();
    void showWaitCursor();
    void restoreWaitCursor();
    void markSaved();
    QString secondColumnButtonText() const;

    // The measurement table's operations.
    void buildMeasurementTable();
    void layoutMeasurementTable();
    void fillMeasurementGroupCombo();
    void analyzeFirstColumn();
    void analyzeSecondColumn();
    void analyzeThirdColumn();
    // Column 3 reads "-" in every row.
    void clearThirdColumn();
    void resetFirstColumnAnalysis();
    void resetSecondColumnAnalysis();
    void resetThirdColumnAnalysis();
    void rebuildTableWhenRangesChanged();
    // The side the last analysis of column 3 found.
    char thirdColumnSide() const;

    QGridLayout* pageLayout;
    std::unique_ptr<Motion> live_;
    std::unique_ptr<Motion> analysedCopy_;
    std::unique_ptr<Motion> firstColumn_;
    std::unique_ptr<Motion> secondColumn_;
    bool capturing_ = false;
    bool waitCursorShown_ = false;
    // Set once the live capture has filled the moving-average window; the
    // refreshes since then, counted to run the analysis on every 17th one. Both
    // start afresh with each capture.
    bool windowFull_ = false;
    int analysisStep_ = 0;

public:
    int analysisCount_ = 0;
    int clearCount_ = 0;
};

}  // namespace quarn
