#pragma once
// The session's video page: shows one or two cameras live, records them into
// the work files "VideoOne.avi" and "VideoTwo.avi" and plays the recording back.
//
// Everything runs in one frame loop on the interface thread: the session tabs
// enter it when the video tab is shown and stop it when the tab is left, and
// every click on the page is handled inside the loop's event processing. While
// the page streams, records or plays it locks the other session tabs.
//
// The page owns its camera kit, handed in at construction; destroying the page
// stops every camera. Each camera's picture settings are stored when streaming
// stops and written back once it streams again.
//
// Save copies the last recording's work files into the session folder as the
// pair "<title>1.avi" and "<title>2.avi"; Load plays such a pair back.

#include "shell/activity_pages.h"
#include "video/video_files.h"
#include "video/video_state.h"

#include <QSize>
#include <QTimer>

#include <opencv2/core.hpp>

#include <cstdint>
#include <memory>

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

    // Moves to another state with its buttons and signals; false when refused.
    bool changeState(VideoState newState);
    VideoState state() const { return currentState; }
    bool isLoopRunning() const { return loopRunning; }
    bool isPlaybackLoaded() const { return playbackLoaded; }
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
    // The buttons and signal of Stopped, whatever the state was.
    void enterStopped();
    void setStreamControlsEnabled(bool enabled);
    void setPlaybackViewMode();

    // One pass of the frame loop.
    void runPass();
    // Lets the interface handle what is waiting, or waits up to one frame period for it.
    void processEvents();
    void waitForEvents();
    bool grabCameraImages();
    bool grabCamera(int cameraIndex, QComboBox* list, const QSize& size, cv::Mat& frame, bool& newFrame,
                    const char* name, int indent);
    bool readNextPlaybackFrames();
    void resizeImages();
    void showFrames();
    void removeWorkFiles();
    void openVideoWriters();
    void releaseWriters();
    void releasePlaybackCaptures();
    QString workFilePath(const QString& name) const;
    // Copies the work files to "<title>1.avi" and "<title>2.avi" of the session
    // folder, asking first when that title is taken. Declined: the fitter keeps
    // the saved pair and nothing is written; Failed: a copy did not succeed.
    enum class SaveResult { Saved, Declined, Failed };
    SaveResult saveWorkFiles(const QString& title);
    void setSaveEnabled(bool enabled, const QString& text);

    void refreshCameraLists();
    // Shows the snapshots of the active session's folder.
    void loadSnapshots();
    // Opens the settings window of the list's camera while streaming.
    void showCameraSettings(const QComboBox* list);
    // Camera one's (true) or two's settings into its file, and back into the camera.
    void storeCameraSettings(bool cameraOne);
    void restoreCameraSettings(bool cameraOne);
    void setDualVideoMode();
    void setSingleVideoMode();
    void setTotalTimeLabel(unsigned seconds);
    void setCurrentTimeLabel(unsigned seconds);
    void setTotalFrames(unsigned count);
    void setSeekLabelAndValue(unsigned frame);
    void setCurrentVideoPosition(unsigned frame);
    void setFrameCountAndRate(int count, double rate);

    std::unique_ptr<platform::CameraKit> kit;

    // Engine.
    VideoState currentState = VideoState::Stopped;
    bool stopRequested = false;
    bool loopRunning = false;
    unsigned frameRate;
    int framePeriod;
    int displayDivisor = 1;
    int totalFrameCount = 0;
    QSize frameSizeOne{0, 0};
    QSize frameSizeTwo{0, 0};
    QSize cameraSizeOne{0, 0};  // the sizes the cameras were set up at
    QSize cameraSizeTwo{0, 0};
    std::int64_t accumulatedTime = 0;
    std::int64_t passTime = 0;
    int passCounter = 0;
    int rateCounter = 1;
    bool playbackLoaded = false;
    bool restorePending = true;  // the stored camera settings are still to be written back
    bool dualFeed = false;
    bool loadedPairIsDual = false;
    bool savedPairLoaded = false;  // the pair on screen is a saved one, not the last recording
    bool secondViewShown = false;
    bool newFrameOne = false;
    bool newFrameTwo = false;
    cv::Mat frameOne;
    cv::Mat frameTwo;
    cv::Mat displayOne;
    cv::Mat displayTwo;
    PlaybackFile playbackOne;
    PlaybackFile playbackTwo;
    RecordingFile writerOne;
    RecordingFile writerTwo;
    QTimer cameraCheckTimer;
    QTimer idleWake;  // ends an idle wait after one frame period

    // Widgets.
    VideoImageWidget* viewOne;
    VideoImageWidget* viewTwo;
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
