#pragma once
// The session's video page: shows one or two cameras live, records them into
// the work files "VideoOne.avi" and "VideoTwo.avi" and plays the recording back.
//
// The page is a view of its VideoSession, which holds the states, grabs and
// records on a thread of its own and plays back; the page turns the fitter's
// clicks into the session's steps, sets its buttons by the state table and
// paints the newest frames the session hands it. The session tabs enter the
// page's loop when the video tab is shown and stop it when the tab is left;
// only while the loop runs does the session grab, record or play. While the
// page streams, records or plays it locks the other session tabs.
//
// The page owns the camera kit, handed in at construction; destroying the page
// stops every camera. Each camera's picture settings are stored when streaming
// stops and written back once it streams again.
//
// Save copies the last recording's work files into the session folder as the
// pair "<title>1.avi" and "<title>2.avi"; Load plays such a pair back.

#include "shell/activity_pages.h"
#include "video/video_session.h"
#include "video/video_state.h"

#include <QSize>
#include <QTimer>

#include <opencv2/core.hpp>

#include <memory>
#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QSlider;

namespace quarn {

namespace platform {
class CameraKit;
}

class SnapshotStrip;
class VideoImageWidget;

class ActivityVideoWidget : public ActivityVideoPage {
    Q_OBJECT

public:
    explicit ActivityVideoWidget(std::unique_ptr<platform::CameraKit> cameraKit, QWidget* parent = nullptr);
    ~ActivityVideoWidget() override;

    bool stopLoop() override;
    void mainLoop() override;
    // A recording runs: the main window has it stopped, and kept, before it closes.
    bool captureRunning() const override;
    void stopCapture() override;

    // Moves to another state with its buttons and signals; false when refused.
    bool changeState(VideoState newState);
    VideoState state() const { return session->state(); }
    bool isLoopRunning() const { return loopRunning; }
    bool isPlaybackLoaded() const { return session->isPlaybackLoaded(); }
    // Frames of the recording, or of the video open for playback.
    int totalFrames() const { return totalFrameCount; }

    // Sets the cameras of the two lists up at the site's sizes and streams.
    void openCameras();
    // Stops every camera that is set up; the page goes to Stopped.
    void releaseCameras();
    // Opens a pair of video files for playback; a missing second file plays one view.
    bool openVideoFiles(const QString& videoOne, const QString& videoTwo);
    // Opens a saved pair, shows its first frames under its title and plays it.
    void loadAndPlayVideos(const QString& videoOne, const QString& videoTwo);

public slots:
    void slotConnectCamera();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void slotCameraCheck();
    void slotCameraChanged();
    void slotRecordButtonClicked();
    void slotPlaybackSpeedChanged(int value);
    void slotStopClicked();
    void slotStepForwardClicked();
    void slotStepBackwardClicked();
    void slotPlayClicked();
    void slotSeekValueChanged(int frame);
    void slotStreamVideoClicked();
    void slotAddCameraFeed();
    void slotRemoveCameraFeed();
    void slotSnapShotOneButtonClicked();
    void slotSnapShotTwoButtonClicked();
    void slotCameraSettingsOneClicked();
    void slotCameraSettingsTwoClicked();
    void slotSaveButtonClicked();
    void slotLoadClicked();
    void slotOldVideoSelected(const QString& videoOne, const QString& videoTwo);
    void slotBackToBeginningClicked();

private:
    void buildWidgets();
    void buildLayout();
    QPushButton* makeIconButton(const QString& icon, const QString& name);
    // The buttons and signals of the state table for a change the session was asked for.
    void applyState(VideoState before, VideoState asked, bool accepted);
    void enterStopped(VideoState before);
    void setStreamControlsEnabled(bool enabled);
    void setPlaybackViewMode();

    // Paints the session's newest frames; while recording the counters follow.
    void showNewestFrames();
    void cameraLost(int number, const QString& name, int recordedFrames);
    void recordingEnded(int frames, VideoSession::RecordingEnd why);
    // Scales the frames to the views: the height left by the controls, and no
    // wider than a view's share of the page, so two views never overlap.
    void showFrames(const std::vector<cv::Mat>& frames);
    VideoSession::CameraChoice cameraChoice(const QComboBox* list) const;
    // A stream of one (`dual` false) or both views opens camera two: it is chosen and not camera one.
    bool opensCameraTwo(bool dual) const;
    // Copies the work files to "<title>1.avi" and "<title>2.avi" of the session
    // folder, asking first when that title is taken. Declined: the fitter keeps
    // the saved pair and nothing is written; Failed: nothing was replaced.
    enum class SaveResult { Saved, Declined, Failed };
    SaveResult saveWorkFiles(const QString& title);
    void setSaveEnabled(bool enabled, const QString& text);

    void refreshCameraLists();
    // Shows the snapshots of the active session's folder.
    void loadSnapshots();
    // Opens the settings window of the list's camera while streaming.
    void showCameraSettings(const QComboBox* list);
    void setDualVideoMode();
    void setSingleVideoMode();
    void setTotalTimeLabel(unsigned seconds);
    void setCurrentTimeLabel(unsigned seconds);
    void setTotalFrames(unsigned count);
    void setSeekLabelAndValue(unsigned frame);
    void setCurrentVideoPosition(unsigned frame);
    void setFrameCountAndRate(int count, double rate);
    void updateStepButtons(bool frameRead, int frameShown);

    VideoSession* session;

    bool stopRequested = false;
    bool loopRunning = false;
    int totalFrameCount = 0;
    bool dualFeed = false;
    bool secondViewShown = false;
    std::vector<cv::Mat> frames;    // the newest frames, as the session hands them over
    cv::Mat displays[2];            // the frames scaled to the views
    QTimer cameraCheckTimer;

    // Widgets.
    VideoImageWidget* viewOne;
    VideoImageWidget* viewTwo;
    QLabel* streamHint;
    QPushButton* recordButton;
    QPushButton* stopButton;
    QPushButton* stepForwardButton;
    QPushButton* stepBackButton;
    QPushButton* playButton;
    QPushButton* backToBeginningButton;
    QPushButton* saveButton;
    QPushButton* loadButton;
    QPushButton* streamButton;
    QPushButton* cameraSettingsOneButton;
    QPushButton* cameraSettingsTwoButton;
    QPushButton* plusButton;
    QPushButton* minusButton;
    QPushButton* snapshotOneButton;
    QPushButton* snapshotTwoButton;
    QSlider* speedSlider;
    QSlider* seekSlider;
    QLabel* speedLabel;
    QLabel* currentTimeLabel;
    QLabel* separatorLabel;
    QLabel* totalTimeLabel;
    QLabel* titleLabel;
    QComboBox* cameraListOne;
    QComboBox* cameraListTwo;
    QLabel* snapshotsLabel;
    SnapshotStrip* snapshotStrip;
    QGridLayout* videoGrid;
};

}  // namespace quarn
