/*
 * The video activity page: it builds the views, camera lists and playback controls, passes each
 * button's action to a VideoSession, and follows the session's signals back into its widgets.
 * Every state change goes through changeState, and the session's stateAsked signal drives
 * applyState, which decides which controls are enabled. Frames arrive by framesReady and are
 * scaled to each view's share of the grid in showFrames. mainLoop turns the event loop until
 * stopLoop is called; a call made while it already runs returns at once. dualFeed holds the wish
 * for two cameras, and secondViewShown whether view two is placed.
 */
#include "video/pages/activity_video_widget.h"

#include "core/app/display_profile.h"
#include "core/app/global_data.h"
#include "core/records/file_name_check.h"
#include "core/records/record_io.h"
#include "core/records/session.h"
#include "core/records/site.h"
#include "platform/camera_kit.h"
#include "platform/gui/camera_property_window.h"
#include "platform/gui/keyboard_walk.h"
#include "platform/gui/message_box.h"
#include "platform/video_module.h"
#include "shell/save_dialog.h"
#include "shell/unsaved_data_question.h"
#include "video/pages/snapshot_strip.h"
#include "video/pages/video_image_widget.h"
#include "video/pages/video_selection_window.h"
#include "shell/invalid_file_name_box.h"
#include "video/video_time.h"

#include <QAbstractEventDispatcher>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegExp>
#include <QSlider>
#include <QVBoxLayout>

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace quarn {
namespace {

// Only a camera listed under exactly this name gets the site's C920 size; every other camera gets
// the other-webcam size.
const QString kC920Name = QStringLiteral("Logitech HD Pro Webcam C920");
// The device count is compared this often while the page is shown.
constexpr int kCameraCheckMs = 100;
// Subtracted, together with the button and slider heights, in showFrames.
constexpr int kFrameSpareHeight = 200;  // room above and below the views

// The advice after a camera read failure, its lines indented under the message.
QString readFailureText(const QString& cameraName, int indent) {
    // Each advice line after the first starts with `indent` spaces.
    const QString pad(indent, QLatin1Char(' '));
    return QStringLiteral("There was an error reading images from the ") + cameraName +
           QStringLiteral(".  If this problem repeats, you may need to do one of the following:") + QLatin1Char('\n') +
           pad + QStringLiteral("- if using dual cameras, ensure they are not both plugged into a hub") +
           QLatin1Char('\n') + pad + QStringLiteral("- reduce the resolution of this camera in the site settings") +
           QLatin1Char('\n') + pad + QStringLiteral("- switch to a USB3 port") + QLatin1Char('\n') + pad +
           QStringLiteral("- restart the software");
}

const QString kCamerasNotConnected = QStringLiteral(
    "One or more of the cameras didn't connect properly, please ensure all cameras are plugged in and try again.");

// A message followed by the file and the reason of its failure, which the log gets too.
QString withReason(const QString& message, const KZ::file_result& failure) {
    const QString reason = QString::fromStdString(failure.text());
    qDebug().noquote() << reason;
    return message + QLatin1Char('\n') + reason;
}

// The folder the active session's record lives in; empty without one.
QString sessionFolder() {
    const Session* session = GlobalData::instance()->activeSession;
    return session ? folderOfFile(toQString(session->file_name())) : QString();
}

}  // namespace

ActivityVideoWidget::ActivityVideoWidget(std::unique_ptr<platform::CameraKit> cameraKit, QWidget* parent)
    : ActivityVideoPage(parent) {
    activityTitle = QStringLiteral("Video Activity");
    const int rate = GlobalData::instance()->videoFrameRate;
    qDebug() << "Setting frame rate to: " << rate;
    // The session is a child of the page and must exist before setTotalFrames below, which divides
    // by its frame rate.
    session = new VideoSession(std::move(cameraKit), GlobalData::instance()->appDataFolder,
                               static_cast<unsigned>(rate), this);

    // Widgets come first: the layout places them, and the camera lists are filled into the combo
    // boxes they create.
    buildWidgets();
    buildLayout();
    setTotalFrames(0);
    setCurrentVideoPosition(0);
    // Filled before the lists' signals are connected, so picking the first entries raises no
    // same-camera warning.
    refreshCameraLists();

    connect(session, &VideoSession::stateAsked, this, &ActivityVideoWidget::applyState);
    connect(session, &VideoSession::framesReady, this, &ActivityVideoWidget::showNewestFrames);
    // Playback moves only the slider and the time label; it does not seek again.
    connect(session, &VideoSession::playbackMoved, this,
            [this](int frame) { setSeekLabelAndValue(static_cast<unsigned>(frame)); });
    connect(session, &VideoSession::playbackEnded, this, [this] { setSeekLabelAndValue(0); });
    connect(session, &VideoSession::recordingEnded, this, &ActivityVideoWidget::recordingEnded);
    connect(session, &VideoSession::cameraLost, this, &ActivityVideoWidget::cameraLost);
    connect(session, &VideoSession::outOfMemory, this, [this] {
        platform::showWarning(this, QStringLiteral("Not enough memory"),
                              QStringLiteral("You have reached the maximum length of video, stopping the record process"));
    });

    connect(recordButton, &QPushButton::clicked, this, &ActivityVideoWidget::slotRecordButtonClicked);
    connect(stopButton, &QPushButton::clicked, this, &ActivityVideoWidget::slotStopClicked);
    connect(stepForwardButton, &QPushButton::clicked, this, &ActivityVideoWidget::slotStepForwardClicked);
    connect(stepBackButton, &QPushButton::clicked, this, &ActivityVideoWidget::slotStepBackwardClicked);
    connect(playButton, &QPushButton::clicked, this, &ActivityVideoWidget::slotPlayClicked);
    connect(streamButton, &QPushButton::clicked, this, &ActivityVideoWidget::slotStreamVideoClicked);
    connect(backToBeginningButton, &QPushButton::clicked, this, &ActivityVideoWidget::slotBackToBeginningClicked);
    connect(saveButton, &QPushButton::clicked, this, &ActivityVideoWidget::slotSaveButtonClicked);
    connect(loadButton, &QPushButton::clicked, this, &ActivityVideoWidget::slotLoadClicked);
    connect(plusButton, &QPushButton::clicked, this, &ActivityVideoWidget::slotAddCameraFeed);
    connect(minusButton, &QPushButton::clicked, this, &ActivityVideoWidget::slotRemoveCameraFeed);
    connect(snapshotOneButton, &QPushButton::clicked, this, &ActivityVideoWidget::slotSnapShotOneButtonClicked);
    connect(snapshotTwoButton, &QPushButton::clicked, this, &ActivityVideoWidget::slotSnapShotTwoButtonClicked);
    connect(cameraSettingsOneButton, &QPushButton::clicked, this, &ActivityVideoWidget::slotCameraSettingsOneClicked);
    connect(cameraSettingsTwoButton, &QPushButton::clicked, this, &ActivityVideoWidget::slotCameraSettingsTwoClicked);
    connect(speedSlider, &QSlider::valueChanged, this, &ActivityVideoWidget::slotPlaybackSpeedChanged);
    connect(seekSlider, &QSlider::sliderMoved, this, &ActivityVideoWidget::slotSeekValueChanged);
    for (QComboBox* list : {cameraListOne, cameraListTwo})
        connect(list, qOverload<int>(&QComboBox::currentIndexChanged), this, &ActivityVideoWidget::slotCameraChanged);
    // The timer is only connected here; showEvent starts it.
    connect(&cameraCheckTimer, &QTimer::timeout, this, &ActivityVideoWidget::slotCameraCheck);

    // Zero frames at the configured rate: the slider and time labels start empty and the speed at
    // 100%.
    setFrameCountAndRate(0, rate);
    loadSnapshots();
    setSingleVideoMode();

    // The page starts as if it had just stopped, with nothing to step, save or record.
    enterStopped(VideoState::Stopped);
    // These four are turned off whatever enterStopped left them as.
    for (QPushButton* button : {stepBackButton, backToBeginningButton, saveButton, recordButton})
        button->setEnabled(false);
}

// The session, a child, goes first: its pump ends and a recording closes before any widget goes.
ActivityVideoWidget::~ActivityVideoWidget() {
    // Deleting the child here also takes it out of the page's children, so Qt does not delete it a
    // second time.
    delete session;
}

QPushButton* ActivityVideoWidget::makeIconButton(const QString& icon, const QString& name) {
    auto* button = new QPushButton(QIcon(QStringLiteral(":/Icons/") + icon), QString(), this);
    const QSize medium = DisplayProfile::instance()->mediumSquare;
    // An invalid display size leaves Qt's default icon size.
    if (medium.isValid()) button->setIconSize(medium);
    // Icon-only buttons get the same text as their accessible name and their tooltip.
    button->setAccessibleName(name);
    button->setToolTip(name);
    return button;
}

void ActivityVideoWidget::buildWidgets() {
    DisplayProfile* display = DisplayProfile::instance();
    viewOne = new VideoImageWidget(this);
    viewTwo = new VideoImageWidget(this);
    viewOne->setAccessibleName(tr("View one"));
    viewTwo->setAccessibleName(tr("View two"));
    // Ignored size policies keep the shown image from growing the grid; showFrames sizes the image
    // from the grid instead.
    for (VideoImageWidget* view : {viewOne, viewTwo}) view->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    streamHint = new QLabel(tr("Press Stream to show the cameras"), this);
    streamHint->setFont(display->displayFont(7));

    recordButton = makeIconButton(QStringLiteral("Record-Dark.png"), tr("Record"));
    stopButton = makeIconButton(QStringLiteral("Stop-Dark.png"), tr("Stop"));
    stepForwardButton = makeIconButton(QStringLiteral("Step-Forward-Dark.png"), tr("Step Forward"));
    stepBackButton = makeIconButton(QStringLiteral("Step-Back-Dark.png"), tr("Step Back"));
    playButton = makeIconButton(QStringLiteral("Play-Dark.png"), tr("Play"));
    backToBeginningButton = makeIconButton(QStringLiteral("Back-to-Beginning-Dark.png"), tr("Back to Beginning"));
    plusButton = makeIconButton(QStringLiteral("Plus-Dark.png"), tr("Add camera feed"));
    minusButton = makeIconButton(QStringLiteral("Minus-Dark.png"), tr("Remove camera feed"));
    snapshotOneButton = makeIconButton(QStringLiteral("Take-Photo-Dark.png"), tr("Snapshot of view one"));
    snapshotTwoButton = makeIconButton(QStringLiteral("Take-Photo-Dark.png"), tr("Snapshot of view two"));
    cameraSettingsOneButton = makeIconButton(QStringLiteral("Settings-Dark.png"), tr("Camera one settings"));
    cameraSettingsTwoButton = makeIconButton(QStringLiteral("Settings-Dark.png"), tr("Camera two settings"));
    // A text button's name is its text, which Save changes to "Saved"; the
    // object name stays for the code that looks the button up.
    streamButton = new QPushButton(tr("Stream"), this);
    streamButton->setObjectName(QStringLiteral("Stream"));
    saveButton = new QPushButton(this);
    saveButton->setObjectName(QStringLiteral("Save"));
    setSaveEnabled(false, tr("Save"));
    loadButton = new QPushButton(tr("Load"), this);
    loadButton->setObjectName(QStringLiteral("Load"));
    const QSize medium = display->mediumSquare;
    if (medium.isValid()) {
        // One row, one size: the icon buttons share one square, the text buttons one width, all one height.
        const int height = qRound(1.3 * medium.height());
        for (QPushButton* button : {recordButton, backToBeginningButton, stepBackButton, playButton,
                                    stepForwardButton, stopButton})
            button->setFixedSize(height, height);
        for (QPushButton* button : {streamButton, saveButton, loadButton})
            button->setFixedSize(static_cast<int>(2.6 * medium.width()), height);
        for (QPushButton* button : {cameraSettingsOneButton, cameraSettingsTwoButton, plusButton, minusButton,
                                    snapshotOneButton, snapshotTwoButton})
            button->setFixedSize(medium);
    }
    for (QPushButton* button : {streamButton, saveButton, loadButton, cameraSettingsOneButton, cameraSettingsTwoButton,
                                plusButton, minusButton})
        button->setFont(display->displayFont(3));

    speedSlider = new QSlider(Qt::Horizontal, this);
    speedSlider->setRange(0, 100);
    // Starts at 100, matching the label's "100%" and the speed that setFrameCountAndRate sets.
    speedSlider->setValue(100);
    speedSlider->setAccessibleName(tr("Playback speed"));
    seekSlider = new QSlider(Qt::Horizontal, this);
    // The maximum is set later by setTotalFrames.
    seekSlider->setMinimum(0);
    seekSlider->setAccessibleName(tr("Position"));
    // Labels are heard by their text ("0:05", "100%"); their object names say what they are.
    speedLabel = new QLabel(QStringLiteral("100%"), this);
    speedLabel->setFont(display->displayFont(3));
    speedLabel->setObjectName(QStringLiteral("Playback speed value"));
    currentTimeLabel = new QLabel(this);
    currentTimeLabel->setObjectName(QStringLiteral("Current time"));
    separatorLabel = new QLabel(QStringLiteral("\\"), this);
    totalTimeLabel = new QLabel(this);
    totalTimeLabel->setObjectName(QStringLiteral("Total time"));
    titleLabel = new QLabel(this);
    titleLabel->setFont(display->displayFont(7));
    titleLabel->setObjectName(QStringLiteral("Video title"));

    cameraListOne = new QComboBox(this);
    cameraListTwo = new QComboBox(this);
    cameraListOne->setAccessibleName(tr("Camera one"));
    cameraListTwo->setAccessibleName(tr("Camera two"));
    for (QComboBox* list : {cameraListOne, cameraListTwo}) {
        list->setFont(display->displayFont(3));
        // AdjustToContents lets each list widen to its longest camera name.
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    }

    snapshotsLabel = new QLabel(tr("Snapshots:"), this);
    snapshotsLabel->setFont(display->displayFont(7));
    snapshotStrip = new SnapshotStrip(this);
}

void ActivityVideoWidget::buildLayout() {
    videoGrid = new QGridLayout;
    videoGrid->addWidget(titleLabel, 0, 0, Qt::AlignLeft);
    // View one fills rows 1 to 15 of columns 0 to 3; columns 4 to 7 stay free for view two, which
    // setDualVideoMode adds.
    videoGrid->addWidget(viewOne, 1, 0, 15, 4, Qt::AlignHCenter | Qt::AlignTop);
    // One line across both halves, before any view is shown: it keeps its whole height.
    videoGrid->addWidget(streamHint, 1, 0, 1, 8, Qt::AlignLeft | Qt::AlignTop);
    // Row 22 holds each view's camera list and buttons below it.
    videoGrid->addWidget(cameraListOne, 22, 0, Qt::AlignLeft);
    videoGrid->addWidget(cameraSettingsOneButton, 22, 1, Qt::AlignRight);
    videoGrid->addWidget(snapshotOneButton, 22, 2, Qt::AlignRight);
    videoGrid->addWidget(plusButton, 22, 3, Qt::AlignRight);
    // Both halves of the grid alike, so each view's share is half of it.
    for (int column = 0; column < 8; ++column) videoGrid->setColumnStretch(column, 1);

    auto* seekRow = new QHBoxLayout;
    seekRow->addWidget(seekSlider);
    seekRow->addWidget(currentTimeLabel);
    seekRow->addWidget(separatorLabel);
    seekRow->addWidget(totalTimeLabel);

    auto* controlsRow = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{recordButton, speedSlider, speedLabel, backToBeginningButton,
                                                      stepBackButton, playButton, stepForwardButton, stopButton,
                                                      saveButton, loadButton, streamButton})
        controlsRow->addWidget(w);

    auto* snapshotColumn = new QVBoxLayout;
    snapshotColumn->addWidget(snapshotsLabel, 0, Qt::AlignHCenter);
    snapshotColumn->addWidget(snapshotStrip, 4);

    auto* mainGrid = new QGridLayout(this);
    // The video area spans rows 0 to 14 and columns 0 to 14, the seek and control rows sit below
    // it, and the snapshot column takes columns 15 and 16 beside them.
    mainGrid->addLayout(videoGrid, 0, 0, 15, 15);
    mainGrid->addLayout(seekRow, 16, 0, 1, 15);
    mainGrid->addLayout(controlsRow, 17, 0, 1, 15);
    mainGrid->addLayout(snapshotColumn, 0, 15, 17, 2, Qt::AlignRight);
    // Tab order follows the layout; setDualVideoMode orders again once view two's controls join.
    platform::orderTabsByLayout(*this);
}

// --- States -----------------------------------------------------------------

void ActivityVideoWidget::setStreamControlsEnabled(bool enabled) {
    // Turned off for streaming and recording, and back on in enterStopped.
    for (QWidget* w : std::initializer_list<QWidget*>{speedSlider, streamButton, cameraListOne, cameraListTwo})
        w->setEnabled(enabled);
}

void ActivityVideoWidget::setPlaybackViewMode() {
    // With nothing loaded, the view mode stays as it is.
    if (!session->isPlaybackLoaded()) return;
    if (session->loadedPairIsDual())
        setDualVideoMode();
    else
        setSingleVideoMode();
}

bool ActivityVideoWidget::changeState(VideoState newState) {
    // The answer only says whether the session took the state; the widgets change in applyState
    // through stateAsked.
    return session->changeState(newState);
}

void ActivityVideoWidget::enterStopped(VideoState before) {
    // This also seeks to frame 0, which updates the step buttons.
    setCurrentVideoPosition(0);
    stopButton->setEnabled(false);
    const bool recordingToPlay = session->isPlaybackLoaded();
    playButton->setEnabled(recordingToPlay);
    // A saved pair on screen is not the last recording: Save would copy other files.
    // A recording without a frame has nothing to save.
    if (before == VideoState::Recording || (recordingToPlay && !session->savedPairLoaded()))
        saveButton->setEnabled(session->hasRecording() && !session->savedPairLoaded());
    playButton->setIcon(QIcon(QStringLiteral(":/Icons/Play-Dark.png")));
    setStreamControlsEnabled(true);
    // Record is offered only while mainLoop runs.
    recordButton->setEnabled(loopRunning);
    emit signalCaptureInactive();
}

void ActivityVideoWidget::applyState(VideoState before, VideoState asked, bool accepted) {
    // A request for the state already held changes nothing, accepted or not.
    if (asked == before) return;
    // Reset on every change, so the bright icon shows only during an accepted recording.
    recordButton->setIcon(QIcon(QStringLiteral(":/Icons/Record-Dark.png")));
    const QIcon playIcon(QStringLiteral(":/Icons/Play-Dark.png"));
    switch (asked) {
    case VideoState::Stopped:
        enterStopped(before);
        break;
    case VideoState::Streaming:
        streamHint->hide();
        emit signalCaptureActive();
        stopButton->setEnabled(true);
        saveButton->setEnabled(false);
        recordButton->setEnabled(true);
        playButton->setEnabled(session->isPlaybackLoaded());
        playButton->setIcon(playIcon);
        setStreamControlsEnabled(false);
        // dualFeed, not secondViewShown, decides the views, so a played pair's layout gives way to
        // the camera choice.
        if (dualFeed)
            setDualVideoMode();
        else
            setSingleVideoMode();
        break;
    case VideoState::Recording:
        saveButton->setEnabled(false);
        stopButton->setEnabled(true);
        playButton->setEnabled(false);
        playButton->setIcon(playIcon);
        setStreamControlsEnabled(false);
        streamButton->setEnabled(true);
        if (accepted) {
            recordButton->setIcon(QIcon(QStringLiteral(":/Icons/Record-Bright.png")));
        } else {
            // A refused recording leaves the streaming controls: Record on again, Play on, Stop
            // off.
            recordButton->setEnabled(true);
            stopButton->setEnabled(false);
            playButton->setEnabled(true);
        }
        break;
    case VideoState::Paused:
        setPlaybackViewMode();
        emit signalCaptureInactive();
        streamButton->setEnabled(true);
        if (accepted) {
            // Play is enabled again only when the pause was taken.
            playButton->setEnabled(true);
            playButton->setIcon(playIcon);
        }
        break;
    case VideoState::Playing:
        setPlaybackViewMode();
        emit signalCaptureActive();
        stopButton->setEnabled(true);
        recordButton->setEnabled(false);
        playButton->setEnabled(true);
        playButton->setIcon(QIcon(QStringLiteral(":/Icons/Pause-Dark.png")));
        // During playback the speed stays adjustable while the camera lists are locked.
        speedSlider->setEnabled(true);
        streamButton->setEnabled(true);
        cameraListOne->setEnabled(false);
        cameraListTwo->setEnabled(false);
        break;
    }
}

void ActivityVideoWidget::slotPlayClicked() {
    qDebug() << "Play clicked, state is: " << static_cast<int>(state());
    switch (state()) {
    case VideoState::Stopped:
    case VideoState::Streaming:
    case VideoState::Paused:
        // Dual mode is set before Playing is asked; a single-file recording is left to
        // setPlaybackViewMode in applyState.
        if (session->loadedPairIsDual()) setDualVideoMode();
        changeState(VideoState::Playing);
        break;
    case VideoState::Playing:
        changeState(VideoState::Paused);
        break;
    case VideoState::Recording:
        // Play is ignored while recording; the click is only logged.
        qDebug() << "Play button clicked while state was: " << static_cast<int>(state());
        break;
    }
}

void ActivityVideoWidget::slotStopClicked() {
    // Settings are stored on every Stop, before any state change is asked.
    session->storeCameraSettings();
    // While recording, Stop takes the Record button's path, which ends the recording; otherwise it
    // asks for Stopped.
    if (state() == VideoState::Recording)
        slotRecordButtonClicked();
    else
        changeState(VideoState::Stopped);
}

// --- The loop -----------------------------------------------------------------

bool ActivityVideoWidget::stopLoop() {
    qDebug() << "ActivityVideoWidget::stopLoop";
    // True only for the first request since mainLoop last cleared the flag.
    const bool wasClear = !stopRequested;
    stopRequested = true;
    // The loop may sleep until the next event; this wakes it to see the request.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
    return wasClear;
}

bool ActivityVideoWidget::captureRunning() const {
    // True only while the loop runs and a recording is under way.
    return loopRunning && state() == VideoState::Recording;
}

void ActivityVideoWidget::stopCapture() {
    // Ended with the WindowClosed reason, which recordingEnded receives.
    session->stopRecording(VideoSession::RecordingEnd::WindowClosed);
}

void ActivityVideoWidget::mainLoop() {
    stopRequested = false;
    qDebug() << "Entering mainLoop Function";
    // Slots that run inside this loop's processEvents call openCameras and loadAndPlayVideos,
    // which call mainLoop again; those nested calls return here and leave the outer loop running.
    if (loopRunning) {
        const QString bar(64, QLatin1Char('!'));
        qDebug().noquote() << bar;
        qDebug() << "!!!!!!There is already a thread in the mainloop function!!!!!!";
        qDebug().noquote() << bar;
        qDebug() << "Exiting mainLoop Function";
        return;
    }
    loopRunning = true;
    // Work files are removed at each loop start, which is why Load asks before an unsaved
    // recording would be dropped.
    session->removeWorkFiles();
    session->setActive(true);
    // The session grabs, records and plays on its own; this loop only lets the
    // interface run until the tab is left. Each event wakes it to look at the stop request.
    while (!stopRequested) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Leaving the tab ends a recording, its files closed and kept.
    session->setActive(false);
    loopRunning = false;
    qDebug() << "Exiting mainLoop Function";
}

// --- Frames -------------------------------------------------------------------

void ActivityVideoWidget::showNewestFrames() {
    // If nothing is newer than the last take, the views keep their images.
    if (!session->takeNewestFrames(frames)) return;
    showFrames(frames);
    if (state() == VideoState::Recording) {
        // While recording, the total and the slider's end follow the frames written so far.
        totalFrameCount = session->recordedFrames();
        setTotalFrames(static_cast<unsigned>(totalFrameCount));
        setSeekLabelAndValue(static_cast<unsigned>(totalFrameCount));
    }
}

void ActivityVideoWidget::showFrames(const std::vector<cv::Mat>& shown) {
    // A step or a seek shows its frame at once, often right after the views
    // were placed again: the grid is measured only once its layout is done.
    layout()->activate();
    // For example, a page 900 high with buttons 52 high, a slider 20 high and snapshot buttons 40
    // high leaves 900 − 52 − 20 − 40 − 200 = 588 for the image height.
    const int viewHeight =
        height() - recordButton->height() - seekSlider->height() - snapshotOneButton->height() - kFrameSpareHeight;
    const bool twoViews = secondViewShown && shown.size() > 1;
    // Each view gets its share of the grid's width, less the grid's spacing.
    const int share = (videoGrid->geometry().width() - (twoViews ? videoGrid->horizontalSpacing() : 0)) /
                      (twoViews ? 2 : 1);
    VideoImageWidget* views[2] = {viewOne, viewTwo};
    try {
        for (std::size_t i = 0; i < shown.size() && i < 2; ++i) {
            // A second frame is not shown while view two is hidden.
            if (i == 1 && !secondViewShown) break;
            const cv::Mat& frame = shown[i];
            // An empty frame, or no room, leaves that view's last image.
            if (frame.empty() || viewHeight <= 0 || share <= 0) continue;
            // Height is fitted first: a 1280×720 frame at 588 high would be 1045 wide, which
            // exceeds 497, so it is shown 497 wide and 279 high with its aspect kept.
            int width = static_cast<int>(viewHeight * (static_cast<double>(frame.cols) / frame.rows));
            int heightShown = viewHeight;
            if (width > share) {
                width = share;
                heightShown = static_cast<int>(share * (static_cast<double>(frame.rows) / frame.cols));
            }
            if (width <= 0 || heightShown <= 0) continue;
            // displays keeps one buffer per view, which resize reuses from frame to frame.
            cv::resize(frame, displays[i], cv::Size(width, heightShown), 0, 0, cv::INTER_LINEAR);
            views[i]->showImage(displays[i]);
        }
    } catch (const cv::Exception& error) {
        qDebug() << "ActivityVideoWidget::resizeImages" << error.what();
        platform::showPlainMessage(
            QStringLiteral("There was an error in image processing, please re-select this session and try again."),
            this);
    }
}

void ActivityVideoWidget::cameraLost(int number, const QString& name, int recordedFrames) {
    // Camera 1's advice lines get 39 spaces of indent; any other camera's get 43.
    QString text = readFailureText(name, number == 1 ? 39 : 43);
    // A negative count means no recording ran and adds no line; 0 reports a loss before the first
    // frame; any positive count reports the recorded frames as kept.
    if (recordedFrames >= 0) {
        text += QLatin1Char('\n');
        if (recordedFrames > 0)
            text += tr("The connection to camera %1 was lost. The frames recorded before the loss are kept and can "
                       "be saved.")
                        .arg(number);
        else
            text += tr("The connection to camera %1 was lost before any frame was recorded.").arg(number);
    }
    qDebug().noquote() << "Camera" << number << "delivered no frame:" << name;
    platform::showPlainMessage(text, this);
}

// --- Recording ----------------------------------------------------------------

void ActivityVideoWidget::slotRecordButtonClicked() {
    if (state() == VideoState::Recording) {
        // A second press ends the recording with the Stop reason; the rest follows in
        // recordingEnded.
        session->stopRecording(VideoSession::RecordingEnd::Stop);
        return;
    }
    const QString titleBefore = titleLabel->text();
    // Shown at once, and put back if the recording does not start or the state is refused.
    titleLabel->setText(QStringLiteral("Recording ..."));
    const KZ::file_result started = session->startRecording();
    if (!started) {
        titleLabel->setText(titleBefore);
        platform::showPlainMessage(withReason(QStringLiteral("An error occured during recording"), started), this);
        return;
    }
    // Resets the count, slider, time labels and speed for the new recording.
    setFrameCountAndRate(0, GlobalData::instance()->videoFrameRate);
    if (changeState(VideoState::Recording)) {
        // Marks an unsaved recording, which Load asks about.
        dirtyBit = true;
        // Save stays off until recordingEnded decides.
        setSaveEnabled(false, tr("Save"));
    } else {
        titleLabel->setText(titleBefore);
        platform::showPlainMessage(QStringLiteral("An error occured during recording"), this);
    }
}

// Every end of a recording comes here, whatever ended it; its files are
// closed, and it plays when it holds a frame. Save waits while a new stream runs.
void ActivityVideoWidget::recordingEnded(int frames, VideoSession::RecordingEnd why) {
    qDebug() << "Recording ended with" << frames << "frames, for reason" << static_cast<int>(why);
    // hasRecording decides here, not `frames`, which is only logged.
    if (session->hasRecording()) {
        titleLabel->setText(QStringLiteral("Untitled Video"));
        setFrameCountAndRate(session->playbackFrameCount(), session->playbackFrameRate());
        setSaveEnabled(state() != VideoState::Streaming, tr("Save"));
    } else {
        titleLabel->setText(tr("No frame was recorded"));
        setTotalFrames(0);
        playButton->setEnabled(false);
        setSaveEnabled(false, tr("Save"));
        dirtyBit = false;  // nothing to lose
    }
}

bool ActivityVideoWidget::openVideoFiles(const QString& videoOne, const QString& videoTwo) {
    // The views follow the pair only when the session opened the files.
    if (!session->openVideoFiles(videoOne, videoTwo)) return false;
    if (session->loadedPairIsDual())
        setDualVideoMode();
    else
        setSingleVideoMode();
    return true;
}

// --- Saved videos -------------------------------------------------------------

void ActivityVideoWidget::setSaveEnabled(bool enabled, const QString& text) {
    saveButton->setEnabled(enabled);
    saveButton->setText(text);
    // The accessible name follows the text, since a text button is announced by it.
    saveButton->setAccessibleName(text);
}

void ActivityVideoWidget::slotSaveButtonClicked() {
    // Checked before the dialog, so no title is asked for without a recording.
    if (!session->hasRecording()) {
        platform::showPlainMessage(
            QStringLiteral("There is no video recorded, please record one before saving"), this);
        return;
    }
    for (;;) {
        QString title;
        {
            // The title names a pair: "<title>1.avi" and "<title>2.avi".
            SaveDialog dialog(QString(), QStringLiteral("1.avi"), this);
            if (dialog.exec() != QDialog::Accepted) return;
            title = dialog.title();
        }
        // Declined opens the dialog again; a failure has already been shown and ends saving.
        switch (saveWorkFiles(title)) {
        case SaveResult::Declined:
            continue;  // another title, or Cancel
        case SaveResult::Failed:
            return;
        case SaveResult::Saved:
            dirtyBit = false;
            setSaveEnabled(false, tr("Saved"));
            titleLabel->setText(title);
            return;
        }
    }
}

ActivityVideoWidget::SaveResult ActivityVideoWidget::saveWorkFiles(const QString& title) {
    // Empty when no session is active.
    const QString folder = sessionFolder();
    const QString one = childPath(folder, title + QStringLiteral("1.avi"));
    const QString two = childPath(folder, title + QStringLiteral("2.avi"));
    // The question comes only when childPath gave both paths and one of the files already exists;
    // any answer but Yes declines.
    if (!one.isEmpty() && !two.isEmpty() && (QFileInfo::exists(one) || QFileInfo::exists(two)) &&
        platform::askQuestion(this, tr("File Override?"),
                              tr("Videos with this title already exist, would you like to override them?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return SaveResult::Declined;
    const KZ::file_result saved = session->saveRecording(folder, title);
    if (!saved) {
        showFileWriteErrorBox(this, saved);
        return SaveResult::Failed;
    }
    return SaveResult::Saved;
}

void ActivityVideoWidget::slotLoadClicked() {
    // Loading plays from other files; the next loop start would delete the unsaved recording.
    if (dirtyBit && !askDiscardUnsavedData(this, {activityTitle})) return;
    VideoSelectionWindow window(this);
    // The chosen pair is loaded by this signal while the window's exec is still running.
    connect(&window, &VideoSelectionWindow::sigVideoSelected, this, &ActivityVideoWidget::slotOldVideoSelected);
    if (window.exec() != QDialog::Accepted) return;
    // Only an accepted window clears the unsaved mark and shows Save as Saved.
    dirtyBit = false;
    setSaveEnabled(false, tr("Saved"));
}

void ActivityVideoWidget::slotOldVideoSelected(const QString& videoOne, const QString& videoTwo) {
    qDebug().noquote() << "old video path: " << QFileInfo(videoOne).absoluteFilePath();
    qDebug().noquote() << "old video two path: " << QFileInfo(videoTwo).absoluteFilePath();
    loadAndPlayVideos(videoOne, videoTwo);
}

void ActivityVideoWidget::loadAndPlayVideos(const QString& videoOne, const QString& videoTwo) {
    // Stopped is asked before the pair is opened, and again once its first frames are shown.
    changeState(VideoState::Stopped);
    if (session->loadSavedPair(videoOne, videoTwo)) {
        streamHint->hide();
        setPlaybackViewMode();
        showNewestFrames();
        changeState(VideoState::Stopped);
        QString title = QFileInfo(videoOne).fileName();
        // For example, "walk1.avi" becomes "walk".
        title.chop(5);  // "1.avi"
        titleLabel->setText(title);
        setFrameCountAndRate(session->playbackFrameCount(), session->playbackFrameRate());
    } else {
        const platform::VideoModule module = platform::loadVideoModule();
        // With the video module present, the files themselves failed; without it, its problem is
        // shown.
        platform::showPlainMessage(module.io ? QStringLiteral("No video recorded or loaded.") : module.problem, this);
    }
    // Playing is asked and the loop entered even when loading failed.
    changeState(VideoState::Playing);
    mainLoop();
}

void ActivityVideoWidget::slotBackToBeginningClicked() {
    changeState(VideoState::Stopped);
    // The slider goes back too, also when the page was already stopped.
    setCurrentVideoPosition(0);
}

// --- Cameras ----------------------------------------------------------------

void ActivityVideoWidget::refreshCameraLists() {
    // Each list keeps its camera while that is still plugged in; camera two never
    // shows camera one's: without another camera its list chooses none.
    const QString chosenOne = cameraListOne->currentText();
    const QString chosenTwo = cameraListTwo->currentText();
    cameraListOne->clear();
    cameraListTwo->clear();
    platform::CameraKit& kit = session->kit();
    const int count = kit.listDevices();
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromStdString(kit.deviceName(i));
        cameraListOne->addItem(name);
        cameraListTwo->addItem(name);
    }
    const int one = cameraListOne->findText(chosenOne);
    cameraListOne->setCurrentIndex(one >= 0 ? one : 0);
    // For example, with cameras A, B and C and B chosen in both lists, list one keeps B at index
    // 1; list two's B matches that index, so it falls to the first other index, 0 (A). With a
    // single camera, list two is set to -1 and chooses none.
    int two = cameraListTwo->findText(chosenTwo);
    if (two < 0 || two == cameraListOne->currentIndex()) two = -1;
    for (int i = 0; i < count && two < 0; ++i)
        if (i != cameraListOne->currentIndex()) two = i;
    cameraListTwo->setCurrentIndex(two);
    // The grid would squeeze a list below its longest camera name.
    for (QComboBox* list : {cameraListOne, cameraListTwo}) list->setMinimumWidth(list->sizeHint().width());
}

// The cameras are looked for only while the page is shown: another tab's work
// is not woken for them.
void ActivityVideoWidget::showEvent(QShowEvent* event) {
    cameraCheckTimer.start(kCameraCheckMs);
    ActivityVideoPage::showEvent(event);
}

void ActivityVideoWidget::hideEvent(QHideEvent* event) {
    cameraCheckTimer.stop();
    ActivityVideoPage::hideEvent(event);
}

void ActivityVideoWidget::slotCameraCheck() {
    // Only a change in the number of devices counts; a camera swapped for another keeps the lists
    // as they are.
    if (cameraListOne->count() == session->kit().listDevices()) return;
    // A recording camera that went is reported by the session, with its frames kept; the lists follow after.
    if (state() == VideoState::Recording) return;
    // The lists' signal is off while they refill, so the automatic choice raises no same-camera
    // warning.
    for (QComboBox* list : {cameraListOne, cameraListTwo})
        disconnect(list, qOverload<int>(&QComboBox::currentIndexChanged), this,
                   &ActivityVideoWidget::slotCameraChanged);
    // Streaming stops before the lists change under it.
    changeState(VideoState::Stopped);
    refreshCameraLists();
    for (QComboBox* list : {cameraListOne, cameraListTwo})
        connect(list, qOverload<int>(&QComboBox::currentIndexChanged), this, &ActivityVideoWidget::slotCameraChanged);
}

void ActivityVideoWidget::slotCameraChanged() {
    qDebug() << "ActivityVideoWidget::slotCameraChanged";
    // Only a warning, and only when two feeds are wanted; the choice itself stands.
    if (dualFeed && cameraListOne->currentIndex() == cameraListTwo->currentIndex())
        platform::showPlainMessage(
            QStringLiteral("Selecting the same camera for both feeds will severly degrade performance."), this);
}

bool ActivityVideoWidget::opensCameraTwo(bool dual) const {
    // For example, both lists on index 0 give false, so that camera streams once.
    return dual && cameraListTwo->currentIndex() >= 0 && cameraListTwo->currentIndex() != cameraListOne->currentIndex();
}

void ActivityVideoWidget::slotStreamVideoClicked() {
    // Two feeds need at least two devices and either view two shown or dualFeed set.
    const bool dual = cameraListOne->count() >= 2 && (secondViewShown || dualFeed);
    // exactMatch with this pattern accepts any name that contains "Logitech" with that
    // capitalisation.
    const QRegExp logitech(QStringLiteral(".*Logitech.*"), Qt::CaseSensitive);
    const auto otherMaker = [&](const QComboBox* list) {
        // A list with no name is not asked about.
        return !list->currentText().isEmpty() && !logitech.exactMatch(list->currentText());
    };
    // Only the cameras this stream opens are asked about.
    if ((otherMaker(cameraListOne) || (opensCameraTwo(dual) && otherMaker(cameraListTwo))) &&
        platform::askQuestion(this, QStringLiteral("Continue?"),
                              QStringLiteral("This system is designed to work with Logitech cameras, attempting to "
                                             "use a non-logitech camera has undefined behavior and could crash or "
                                             "freeze the system.  Are you sure you want to continue?"),
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::No)
        return;
    // Set after the question, so a declined stream keeps the earlier feed choice.
    dualFeed = opensCameraTwo(dual);
    if (dualFeed)
        setDualVideoMode();
    else
        setSingleVideoMode();
    openCameras();
}

void ActivityVideoWidget::slotConnectCamera() {
    openCameras();
}

VideoSession::CameraChoice ActivityVideoWidget::cameraChoice(const QComboBox* list) const {
    const site& record = site::instance();
    const QSize size = list->currentText() == kC920Name ? QSize(record.c920Width(), record.c920Height())
                                                        : QSize(record.otherWebcamWidth(), record.otherWebcamHeight());
    // The list index is the device number the session opens.
    return {list->currentIndex(), list->currentText(), size};
}

void ActivityVideoWidget::openCameras() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // A recording ends with the Stream reason before the cameras are opened again.
    session->stopRecording(VideoSession::RecordingEnd::Stream);
    changeState(VideoState::Stopped);
    if (cameraListOne->count() == 0 && cameraListTwo->count() == 0) {
        QGuiApplication::restoreOverrideCursor();
        platform::showPlainMessage(
            QStringLiteral("No camera's are plugged in.  Please plug at least one camera in and try again."), this);
        return;
    }
    // The first stream opens the video module; the synthetic cameras stream without it.
    if (const platform::VideoModule module = platform::loadVideoModule(); !module.io)
        platform::showPlainMessage(module.problem, this);
    // One device is never opened twice: the same camera in both lists streams once.
    std::optional<VideoSession::CameraChoice> two;
    // Camera two is passed only when dualFeed is set and its list points at a different device.
    if (opensCameraTwo(dualFeed)) two = cameraChoice(cameraListTwo);
    const KZ::file_result opened = session->openCameras(cameraChoice(cameraListOne), two);
    QGuiApplication::restoreOverrideCursor();
    if (opened) {
        qDebug() << " camera connect successful, setting state to streaming";
        changeState(VideoState::Streaming);
    } else {
        platform::showPlainMessage(withReason(kCamerasNotConnected, opened), this);
    }
    // The loop is entered after a failed open too.
    mainLoop();
}

void ActivityVideoWidget::releaseCameras() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    changeState(VideoState::Stopped);
    session->releaseCameras();
    QGuiApplication::restoreOverrideCursor();
}

void ActivityVideoWidget::slotAddCameraFeed() {
    // List one holds every device, so fewer than two entries means one camera at most.
    if (cameraListOne->count() < 2) {
        platform::showPlainMessage(QStringLiteral("Please attach an additional camera to use the dual feed feature"),
                                   this);
        return;
    }
    dualFeed = true;
    setDualVideoMode();
    // While camera one streams, camera two joins it at once, unless it is camera one.
    if (state() != VideoState::Streaming || session->cameraCount() != 1 || !opensCameraTwo(true)) return;
    const KZ::file_result added = session->addCamera(cameraChoice(cameraListTwo));
    if (added) return;
    // A failed join returns the page to one feed.
    dualFeed = false;
    setSingleVideoMode();
    platform::showPlainMessage(withReason(kCamerasNotConnected, added), this);
}

void ActivityVideoWidget::slotRemoveCameraFeed() {
    dualFeed = false;
    setSingleVideoMode();
    // Outside streaming only the mode changes.
    if (state() == VideoState::Streaming) session->dropCamera();
}

void ActivityVideoWidget::slotCameraSettingsOneClicked() {
    showCameraSettings(cameraListOne);
}

void ActivityVideoWidget::slotCameraSettingsTwoClicked() {
    showCameraSettings(cameraListTwo);
}

void ActivityVideoWidget::showCameraSettings(const QComboBox* list) {
    if (state() != VideoState::Streaming) {
        platform::showPlainMessage(
            QStringLiteral("You must start streaming before you can change the camera settings."), this);
        return;
    }
    // The list index is the device number in the kit.
    const int device = list->currentIndex();
    // A device that is not set up opens no window and shows no message.
    if (!session->kit().isDeviceSetup(device)) return;
    // The window stays open beside the streaming page and deletes itself when closed.
    auto* window = new platform::CameraPropertyWindow(session->kit().camera(device), this);
    window->show();
}

// --- Snapshots ----------------------------------------------------------------

void ActivityVideoWidget::loadSnapshots() {
    // Snapshots come from the active session's folder.
    snapshotStrip->loadSnapshots(sessionFolder());
}

void ActivityVideoWidget::slotSnapShotOneButtonClicked() {
    snapshotStrip->takeSnapshot(viewOne->getImage(), this);
}

void ActivityVideoWidget::slotSnapShotTwoButtonClicked() {
    snapshotStrip->takeSnapshot(viewTwo->getImage(), this);
}

// --- View modes, time labels and seeking --------------------------------------

void ActivityVideoWidget::setDualVideoMode() {
    qDebug() << "Setting to dual video mode";
    secondViewShown = true;
    minusButton->setEnabled(true);
    plusButton->setEnabled(false);
    // View two takes rows 1 to 15 of columns 4 to 7, beside view one.
    videoGrid->addWidget(viewTwo, 1, 4, 15, 4, Qt::AlignHCenter | Qt::AlignTop);
    videoGrid->addWidget(cameraListTwo, 22, 4, Qt::AlignLeft);
    videoGrid->addWidget(cameraSettingsTwoButton, 22, 5, Qt::AlignRight);
    videoGrid->addWidget(snapshotTwoButton, 22, 6, Qt::AlignRight);
    videoGrid->addWidget(minusButton, 22, 7, Qt::AlignRight);
    platform::orderTabsByLayout(*this);
    for (QWidget* w : std::initializer_list<QWidget*>{viewTwo, cameraListTwo, cameraSettingsTwoButton,
                                                      snapshotTwoButton, minusButton})
        w->show();
}

void ActivityVideoWidget::setSingleVideoMode() {
    qDebug() << "Setting to single video mode";
    secondViewShown = false;
    minusButton->setEnabled(false);
    plusButton->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{viewTwo, cameraListTwo, cameraSettingsTwoButton,
                                                      snapshotTwoButton, minusButton}) {
        w->hide();
        // Taken out of the grid so its cells are free; the widgets stay children of the page for
        // the next setDualVideoMode.
        videoGrid->removeWidget(w);
    }
}

void ActivityVideoWidget::setTotalTimeLabel(unsigned seconds) {
    totalTimeLabel->setText(videoTimeText(seconds));
}

void ActivityVideoWidget::setCurrentTimeLabel(unsigned seconds) {
    currentTimeLabel->setText(videoTimeText(seconds));
}

void ActivityVideoWidget::setTotalFrames(unsigned count) {
    totalFrameCount = static_cast<int>(count);
    // For example, 300 frames at 30 a second show 10 seconds.
    setTotalTimeLabel(count / session->frameRate());
    // The slider holds frame indexes: 0 to 299 for 300 frames, and 0 to 0 for none.
    seekSlider->setMaximum(count == 0 ? 0 : static_cast<int>(count) - 1);
    seekSlider->setTickInterval(static_cast<int>(count));
    seekSlider->setMinimum(0);
}

void ActivityVideoWidget::setSeekLabelAndValue(unsigned frame) {
    setCurrentTimeLabel(frame / session->frameRate());
    seekSlider->setValue(static_cast<int>(frame));
}

void ActivityVideoWidget::setCurrentVideoPosition(unsigned frame) {
    setSeekLabelAndValue(frame);
    // This seeks too, so the frame at that position is shown and the step buttons follow it.
    slotSeekValueChanged(static_cast<int>(frame));
}

void ActivityVideoWidget::setFrameCountAndRate(int count, double rate) {
    // The negated test also catches NaN, not only rates below one.
    if (!(rate >= 1)) {
        // A file that reports no rate plays at the cameras' rate, so no time divides by zero.
        qDebug() << "Frame rate" << rate << "unusable, playing at" << GlobalData::instance()->videoFrameRate;
        rate = GlobalData::instance()->videoFrameRate;
    }
    session->setFrameRate(rate);
    setTotalFrames(static_cast<unsigned>(std::max(0, count)));
    setCurrentVideoPosition(0);
    speedSlider->setValue(100);
    // Set on the session directly as well, because setValue emits nothing when the slider is
    // already at 100.
    session->setSpeed(100);
}

void ActivityVideoWidget::slotPlaybackSpeedChanged(int value) {
    speedLabel->setText(QString::number(value) + QLatin1Char('%'));
    session->setSpeed(value);
}

void ActivityVideoWidget::slotSeekValueChanged(int frame) {
    setCurrentTimeLabel(static_cast<unsigned>(frame) / session->frameRate());
    // Moving off frame 0 of a loaded recording sets the views to its one or two files.
    if (session->isPlaybackLoaded() && frame != 0) setPlaybackViewMode();
    const bool read = session->seek(frame);
    // While streaming, the step buttons are left as they are.
    if (state() != VideoState::Streaming) updateStepButtons(read, frame);
}

void ActivityVideoWidget::updateStepButtons(bool frameRead, int frameShown) {
    // Forward is on only when the seek read a frame; back and to-beginning are on only away from
    // frame 0.
    stepForwardButton->setEnabled(frameRead);
    stepBackButton->setEnabled(frameShown != 0);
    backToBeginningButton->setEnabled(frameShown != 0);
}

void ActivityVideoWidget::slotStepForwardClicked() {
    setPlaybackViewMode();
    // One past the slider's value; the seek's result then sets the step buttons.
    setCurrentVideoPosition(static_cast<unsigned>(seekSlider->value() + 1));
}

void ActivityVideoWidget::slotStepBackwardClicked() {
    setPlaybackViewMode();
    // Nothing lies before the first frame.
    if (seekSlider->value() > 0) setCurrentVideoPosition(static_cast<unsigned>(seekSlider->value() - 1));
}

}  // namespace quarn
