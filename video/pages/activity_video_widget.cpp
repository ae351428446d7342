#include "video/pages/activity_video_widget.h"

#include "core/app/display_profile.h"
#include "core/app/global_data.h"
#include "core/records/file_name_check.h"
#include "core/records/record_io.h"
#include "core/records/session.h"
#include "core/records/site.h"
#include "foundation/atomic_file.h"
#include "platform/camera_kit.h"
#include "platform/clock.h"
#include "platform/gui/camera_property_window.h"
#include "platform/gui/message_box.h"
#include "platform/video_module.h"
#include "shell/invalid_file_name_box.h"
#include "shell/save_dialog.h"
#include "shell/unsaved_data_question.h"
#include "video/camera_settings_store.h"
#include "video/pages/snapshot_strip.h"
#include "video/pages/video_image_widget.h"
#include "video/pages/video_selection_window.h"
#include "video/video_time.h"
#include "video/work_files.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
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

#include <new>

namespace quarn {
namespace {

const QString kC920Name = QStringLiteral("Logitech HD Pro Webcam C920");
constexpr int kCameraCheckMs = 100;
constexpr int kFrameSpareHeight = 200;  // room above and below the views

// The advice after a camera read failure, its lines indented under the message.
QString readFailureText(const QString& cameraName, int indent) {
    const QString pad(indent, QLatin1Char(' '));
    return QStringLiteral("There was an error reading images from the ") + cameraName +
           QStringLiteral(".  If this problem repeats, you may need to do one of the following:") + QLatin1Char('\n') +
           pad + QStringLiteral("- if using dual cameras, ensure they are not both plugged into a hub") +
           QLatin1Char('\n') + pad + QStringLiteral("- reduce the resolution of this camera in the site settings") +
           QLatin1Char('\n') + pad + QStringLiteral("- switch to a USB3 port") + QLatin1Char('\n') + pad +
           QStringLiteral("- restart the software");
}

int stateNumber(VideoState state) {
    return static_cast<int>(state);
}

// The folder the active session's record lives in; empty without one.
QString sessionFolder() {
    const Session* session = GlobalData::instance()->activeSession;
    return session ? folderOfFile(toQString(session->file_name())) : QString();
}

// A copy is whole or absent, open to its owner alone, and replaces an older file only once complete.
bool copyVideoFile(const QString& source, const QString& target) {
    return KZ::copy_file_to(toString8(source), toString8(target)).ok();
}

}  // namespace

ActivityVideoWidget::ActivityVideoWidget(std::unique_ptr<platform::CameraKit> cameraKit, QWidget* parent)
    : ActivityVideoPage(parent), kit(std::move(cameraKit)) {
    activityTitle = QStringLiteral("Video Activity");
    const int rate = GlobalData::instance()->videoFrameRate;
    qDebug() << "Setting frame rate to: " << rate;
    frameRate = static_cast<unsigned>(rate);
    framePeriod = framePeriodMs(frameRate);

    buildWidgets();
    buildLayout();
    setTotalFrames(0);
    setCurrentVideoPosition(0);
    refreshCameraLists();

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
    connect(&cameraCheckTimer, &QTimer::timeout, this, &ActivityVideoWidget::slotCameraCheck);
    cameraCheckTimer.start(kCameraCheckMs);
    idleWake.setSingleShot(true);

    setFrameCountAndRate(0, frameRate);
    loadSnapshots();
    setSingleVideoMode();

    // The page starts as if it had just stopped, with nothing to step, save or record.
    enterStopped();
    for (QPushButton* button : {stepBackButton, backToBeginningButton, saveButton, recordButton})
        button->setEnabled(false);
}

ActivityVideoWidget::~ActivityVideoWidget() {
    releaseWriters();
    releasePlaybackCaptures();
}

QPushButton* ActivityVideoWidget::makeIconButton(const QString& icon, const QString& name) {
    auto* button = new QPushButton(QIcon(QStringLiteral(":/Icons/") + icon), QString(), this);
    const QSize medium = DisplayProfile::instance()->mediumSquare;
    if (medium.isValid()) button->setIconSize(medium);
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
    for (VideoImageWidget* view : {viewOne, viewTwo}) view->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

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
    streamButton = new QPushButton(tr("Stream"), this);
    streamButton->setAccessibleName(tr("Stream"));
    saveButton = new QPushButton(tr("Save"), this);
    saveButton->setAccessibleName(tr("Save"));
    loadButton = new QPushButton(tr("Load"), this);
    loadButton->setAccessibleName(tr("Load"));
    const QSize medium = display->mediumSquare;
    if (medium.isValid()) {
        for (QPushButton* button : {saveButton, loadButton})
            button->setFixedSize(qRound(1.3 * medium.width()), qRound(1.3 * medium.height()));
        for (QPushButton* button : {cameraSettingsOneButton, cameraSettingsTwoButton, plusButton, minusButton,
                                    snapshotOneButton, snapshotTwoButton})
            button->setFixedSize(medium);
        streamButton->setFixedSize(static_cast<int>(2.6 * medium.width()), static_cast<int>(1.3 * medium.height()));
    }
    for (QPushButton* button : {streamButton, saveButton, loadButton, cameraSettingsOneButton, cameraSettingsTwoButton,
                                plusButton, minusButton})
        button->setFont(display->displayFont(3));

    speedSlider = new QSlider(Qt::Horizontal, this);
    speedSlider->setRange(0, 100);
    speedSlider->setValue(100);
    speedSlider->setAccessibleName(tr("Playback speed"));
    seekSlider = new QSlider(Qt::Horizontal, this);
    seekSlider->setMinimum(0);
    seekSlider->setAccessibleName(tr("Position"));
    speedLabel = new QLabel(QStringLiteral("100%"), this);
    speedLabel->setFont(display->displayFont(3));
    speedLabel->setAccessibleName(tr("Playback speed value"));
    currentTimeLabel = new QLabel(this);
    currentTimeLabel->setAccessibleName(tr("Current time"));
    separatorLabel = new QLabel(QStringLiteral("\\"), this);
    totalTimeLabel = new QLabel(this);
    totalTimeLabel->setAccessibleName(tr("Total time"));
    titleLabel = new QLabel(this);
    titleLabel->setFont(display->displayFont(7));
    titleLabel->setAccessibleName(tr("Video title"));

    cameraListOne = new QComboBox(this);
    cameraListTwo = new QComboBox(this);
    cameraListOne->setAccessibleName(tr("Camera one"));
    cameraListTwo->setAccessibleName(tr("Camera two"));
    for (QComboBox* list : {cameraListOne, cameraListTwo}) {
        list->setFont(display->displayFont(3));
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    }

    snapshotsLabel = new QLabel(tr("Snapshots:"), this);
    snapshotsLabel->setFont(display->displayFont(7));
    snapshotStrip = new SnapshotStrip(this);
}

void ActivityVideoWidget::buildLayout() {
    videoGrid = new QGridLayout;
    videoGrid->addWidget(titleLabel, 0, 0, Qt::AlignLeft);
    videoGrid->addWidget(viewOne, 1, 0, 15, 4, Qt::AlignHCenter | Qt::AlignTop);
    videoGrid->addWidget(cameraListOne, 22, 0, Qt::AlignLeft);
    videoGrid->addWidget(cameraSettingsOneButton, 22, 1, Qt::AlignRight);
    videoGrid->addWidget(snapshotOneButton, 22, 2, Qt::AlignRight);
    videoGrid->addWidget(plusButton, 22, 3, Qt::AlignRight);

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
    mainGrid->addLayout(videoGrid, 0, 0, 15, 15);
    mainGrid->addLayout(seekRow, 16, 0, 1, 15);
    mainGrid->addLayout(controlsRow, 17, 0, 1, 15);
    mainGrid->addLayout(snapshotColumn, 0, 15, 17, 2, Qt::AlignRight);
}

// --- States -----------------------------------------------------------------

void ActivityVideoWidget::setStreamControlsEnabled(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{speedSlider, streamButton, cameraListOne, cameraListTwo})
        w->setEnabled(enabled);
}

void ActivityVideoWidget::setPlaybackViewMode() {
    if (!playbackLoaded) return;
    if (loadedPairIsDual)
        setDualVideoMode();
    else
        setSingleVideoMode();
}

void ActivityVideoWidget::enterStopped() {
    setCurrentVideoPosition(0);
    stopButton->setEnabled(false);
    const bool recordingToPlay = playbackLoaded || currentState == VideoState::Recording;
    playButton->setEnabled(recordingToPlay);
    // A saved pair on screen is not the last recording: Save would copy other files.
    if (recordingToPlay && !savedPairLoaded) saveButton->setEnabled(true);
    playButton->setIcon(QIcon(QStringLiteral(":/Icons/Play-Dark.png")));
    setStreamControlsEnabled(true);
    recordButton->setEnabled(loopRunning);
    currentState = VideoState::Stopped;
    emit signalCaptureInactive();
}

bool ActivityVideoWidget::changeState(VideoState newState) {
    qDebug() << "Attempting to change state to: " << stateNumber(newState);
    if (newState == currentState) return true;
    recordButton->setIcon(QIcon(QStringLiteral(":/Icons/Record-Dark.png")));
    const QIcon playIcon(QStringLiteral(":/Icons/Play-Dark.png"));
    bool accepted = true;
    switch (newState) {
    case VideoState::Stopped:
        enterStopped();
        break;
    case VideoState::Streaming:
        emit signalCaptureActive();
        stopButton->setEnabled(true);
        saveButton->setEnabled(false);
        recordButton->setEnabled(true);
        playButton->setEnabled(playbackLoaded);
        playButton->setIcon(playIcon);
        setStreamControlsEnabled(false);
        currentState = newState;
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
        // Record from Stopped or Paused (cameras still set up) passes through Streaming as a bare value.
        if (currentState == VideoState::Stopped || currentState == VideoState::Paused)
            currentState = VideoState::Streaming;
        if (currentState == VideoState::Streaming) {
            recordButton->setIcon(QIcon(QStringLiteral(":/Icons/Record-Bright.png")));
            currentState = newState;
            playbackLoaded = false;
        } else {
            qDebug() << "Attempted to change state to recording, yet we are not in state streaming";
            recordButton->setEnabled(true);
            stopButton->setEnabled(false);
            playButton->setEnabled(true);
            accepted = false;
        }
        break;
    case VideoState::Paused:
        setPlaybackViewMode();
        emit signalCaptureInactive();
        streamButton->setEnabled(true);
        if (currentState == VideoState::Streaming || currentState == VideoState::Playing) {
            playButton->setEnabled(true);
            playButton->setIcon(playIcon);
            currentState = newState;
        } else {
            accepted = false;
        }
        break;
    case VideoState::Playing:
        setPlaybackViewMode();
        emit signalCaptureActive();
        stopButton->setEnabled(true);
        recordButton->setEnabled(false);
        playButton->setEnabled(true);
        playButton->setIcon(QIcon(QStringLiteral(":/Icons/Pause-Dark.png")));
        speedSlider->setEnabled(true);
        streamButton->setEnabled(true);
        cameraListOne->setEnabled(false);
        cameraListTwo->setEnabled(false);
        currentState = newState;
        break;
    }
    if (accepted)
        qDebug() << "Changed state to: " << stateNumber(newState);
    else
        qDebug() << "Error changing state to: " << stateNumber(newState)
                 << " from currentState: " << stateNumber(currentState);
    return accepted;
}

void ActivityVideoWidget::slotPlayClicked() {
    qDebug() << "Play clicked, state is: " << stateNumber(currentState);
    switch (currentState) {
    case VideoState::Stopped:
    case VideoState::Streaming:
    case VideoState::Paused:
        if (loadedPairIsDual) setDualVideoMode();
        changeState(VideoState::Playing);
        break;
    case VideoState::Playing:
        changeState(VideoState::Paused);
        break;
    case VideoState::Recording:
        qDebug() << "Play button clicked while state was: " << stateNumber(currentState);
        break;
    }
}

void ActivityVideoWidget::slotStopClicked() {
    storeCameraSettings(true);
    if (dualFeed) storeCameraSettings(false);
    if (currentState == VideoState::Recording)
        slotRecordButtonClicked();
    else
        changeState(VideoState::Stopped);
}

// --- The frame loop ---------------------------------------------------------

bool ActivityVideoWidget::stopLoop() {
    qDebug() << "ActivityVideoWidget::stopLoop";
    const bool wasClear = !stopRequested;
    stopRequested = true;
    return wasClear;
}

void ActivityVideoWidget::mainLoop() {
    stopRequested = false;
    qDebug() << "Entering mainLoop Function";
    if (loopRunning) {
        const QString bar(64, QLatin1Char('!'));
        qDebug().noquote() << bar;
        qDebug() << "!!!!!!There is already a thread in the mainloop function!!!!!!";
        qDebug().noquote() << bar;
        qDebug() << "Exiting mainLoop Function";
        return;
    }
    loopRunning = true;
    if (currentState == VideoState::Streaming) {
        if (!grabCameraImages()) qDebug() << "ActivityVideoWidget::mainLoop" << "Failed to get images from webcams";
    } else if (playbackLoaded && currentState == VideoState::Playing) {
        readNextPlaybackFrames();
    }
    removeWorkFiles();
    resizeImages();
    if (!playbackLoaded) framePeriod = framePeriodMs(frameRate);
    passTime = platform::monotonicMs();
    passCounter = 0;
    rateCounter = 1;
    while (!stopRequested) runPass();
    loopRunning = false;
    qDebug() << "Exiting mainLoop Function";
}

void ActivityVideoWidget::runPass() {
    ++passCounter;
    if (currentState == VideoState::Stopped || currentState == VideoState::Paused) {
        rateCounter = 1;
        waitForEvents();
        return;
    }
    const std::int64_t left = framePeriod - (platform::monotonicMs() - passTime);
    if (left > 0) platform::sleepMs(static_cast<int>(left));
    accumulatedTime += platform::monotonicMs() - passTime;

    bool haveFrame = true;
    if (playbackLoaded && currentState == VideoState::Playing) {
        if (!readNextPlaybackFrames()) {
            changeState(VideoState::Stopped);
            setSeekLabelAndValue(0);
            return;
        }
        setSeekLabelAndValue(static_cast<unsigned>(playbackOne.position()));
        passTime = platform::monotonicMs();
    } else if (currentState == VideoState::Streaming || currentState == VideoState::Recording) {
        if (rateCounter == 1) accumulatedTime = 0;
        passTime = platform::monotonicMs();
        if (!grabCameraImages()) {
            processEvents();
            return;
        }
        ++rateCounter;
        if (rateCounter % 10 == 0 && accumulatedTime > 0)
            qDebug() << "Avg rate: " << static_cast<float>(rateCounter / (accumulatedTime / 1000.0));
        if (restorePending) {
            restoreCameraSettings(true);
            if (dualFeed) restoreCameraSettings(false);
        }
    } else {
        qDebug() << "Reached too far in the loop without being set to Playing or Streaming ...";
        qDebug() << "Current state is: " << stateNumber(currentState);
        haveFrame = false;  // nothing new to show
    }

    const bool recording = currentState == VideoState::Recording;
    if (recording) {
        writerOne.write(frameOne);
        if (dualFeed) writerTwo.write(frameTwo);
        ++totalFrameCount;
        setTotalFrames(static_cast<unsigned>(totalFrameCount));
        setSeekLabelAndValue(static_cast<unsigned>(totalFrameCount));
    }
    resizeImages();
    // While recording only every second pass is shown, so that writing keeps up.
    if (haveFrame && (!recording || passCounter % (displayDivisor + 1) == 0)) showFrames();
    processEvents();
}

void ActivityVideoWidget::processEvents() {
    QCoreApplication::processEvents();
}

// Stopped and Paused have nothing to show: sleep until an event comes, but at
// most one frame period, so that no core spins.
void ActivityVideoWidget::waitForEvents() {
    idleWake.start(std::max(1, framePeriod));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    idleWake.stop();
}

bool ActivityVideoWidget::grabCameraImages() {
    const auto outOfMemory = [this] {
        platform::showWarning(this, QStringLiteral("Not enough memory"),
                              QStringLiteral("You have reached the maximum length of video, stopping the record process"));
        slotStopClicked();
    };
    try {
        frameOne.create(cameraSizeOne.height(), cameraSizeOne.width(), CV_8UC3);
        frameTwo.create(cameraSizeTwo.height(), cameraSizeTwo.width(), CV_8UC3);
    } catch (const std::bad_alloc&) {
        outOfMemory();
    } catch (const cv::Exception&) {  // OpenCV reports a failed allocation as its own exception
        outOfMemory();
    }
    frameSizeOne = cameraSizeOne;
    frameSizeTwo = cameraSizeTwo;
    if (!grabCamera(cameraListOne->currentIndex(), cameraListOne, cameraSizeOne, frameOne, newFrameOne, "one", 39))
        return false;
    if (!dualFeed) return true;
    return grabCamera(cameraListTwo->currentIndex(), cameraListTwo, cameraSizeTwo, frameTwo, newFrameTwo, "two", 43);
}

bool ActivityVideoWidget::grabCamera(int cameraIndex, QComboBox* list, const QSize& size, cv::Mat& frame,
                                     bool& newFrame, const char* name, int indent) {
    newFrame = false;
    if (!kit->isDeviceSetup(cameraIndex)) {
        qDebug().noquote() << QStringLiteral("Tried to get image from web cam %1, and it is not open").arg(name);
        return false;
    }
    if (frame.empty() || !kit->copyLatestFrame(cameraIndex, frame.data, size.width(), size.height())) {
        platform::showPlainMessage(readFailureText(list->currentText(), indent), this);
        releaseCameras();
        return false;
    }
    newFrame = true;
    return true;
}

bool ActivityVideoWidget::readNextPlaybackFrames() {
    if (playbackOne.position() == playbackOne.frameCount()) {
        stepForwardButton->setEnabled(false);
        return false;
    }
    frameSizeOne = QSize(playbackOne.width(), playbackOne.height());
    stepForwardButton->setEnabled(true);
    stepBackButton->setEnabled(playbackOne.position() != 0);
    backToBeginningButton->setEnabled(playbackOne.position() != 0);
    if (loadedPairIsDual) {
        if (playbackTwo.position() == playbackTwo.frameCount()) return false;
        frameSizeTwo = QSize(playbackTwo.width(), playbackTwo.height());
    }
    bool allRead = true;
    if (playbackOne.isOpened()) {
        newFrameOne = playbackOne.read(frameOne);
        if (!newFrameOne) {
            qDebug() << "mPlayCaptureOne read failure.";
            allRead = false;
        }
    }
    if (loadedPairIsDual) {
        newFrameTwo = playbackTwo.read(frameTwo);
        if (!newFrameTwo) {
            qDebug() << "mPlayCaptureTwo read failure.";
            allRead = false;
        }
    }
    return allRead;
}

void ActivityVideoWidget::resizeImages() {
    const int viewHeight =
        height() - recordButton->height() - seekSlider->height() - snapshotOneButton->height() - kFrameSpareHeight;
    qDebug() << "correctImageHeight: " << viewHeight;
    // A frame size of 0 x 0 (no camera or video yet) gives a view of width 0.
    const auto widthFor = [viewHeight](const QSize& frame) {
        if (frame.height() <= 0 || viewHeight <= 0) return 0;
        return static_cast<int>(viewHeight * (static_cast<double>(frame.width()) / frame.height()));
    };
    const int widthOne = widthFor(frameSizeOne);
    const int widthTwo = widthFor(frameSizeTwo);
    qDebug() << "imageOne correct width: " << widthOne;
    viewOne->resize(widthOne, std::max(0, viewHeight));
    viewTwo->resize(widthTwo, std::max(0, viewHeight));
    const auto scale = [viewHeight](bool& fresh, const cv::Mat& frame, cv::Mat& display, int width) {
        if (!fresh || frame.empty() || width <= 0) return false;
        cv::resize(frame, display, cv::Size(width, viewHeight), 0, 0, cv::INTER_LINEAR);
        fresh = false;
        return true;
    };
    try {
        if (!scale(newFrameOne, frameOne, displayOne, widthOne)) qDebug() << "originalMatOne, is empty or bad";
        if (secondViewShown && !scale(newFrameTwo, frameTwo, displayTwo, widthTwo))
            qDebug() << "originalMatTwo, is empty or bad";
    } catch (const cv::Exception& error) {
        qDebug() << "ActivityVideoWidget::resizeImages" << error.what();
        platform::showPlainMessage(
            QStringLiteral("There was an error in image processing, please re-select this session and try again."),
            this);
    }
}

void ActivityVideoWidget::showFrames() {
    viewOne->showImage(displayOne);
    if (dualFeed || loadedPairIsDual) viewTwo->showImage(displayTwo);
}

// --- Recording and playback files -------------------------------------------

QString ActivityVideoWidget::workFilePath(const QString& name) const {
    return QDir(GlobalData::instance()->appDataFolder).filePath(name);
}

void ActivityVideoWidget::removeWorkFiles() {
    quarn::removeWorkFiles(GlobalData::instance()->appDataFolder, [this](const QString& path) {
        return playbackOne.holds(path) || playbackTwo.holds(path) || writerOne.holds(path) || writerTwo.holds(path);
    });
}

void ActivityVideoWidget::slotRecordButtonClicked() {
    accumulatedTime = 0;
    if (currentState == VideoState::Recording) {
        titleLabel->setText(QStringLiteral("Untitled Video"));
        changeState(VideoState::Stopped);
        releaseWriters();
        releasePlaybackCaptures();
        // A recording whose work file does not open, or that holds no frame
        // (no camera delivered one), loads nothing to play.
        playbackLoaded = openVideoFiles(workFilePath(kWorkFileOne), workFilePath(kWorkFileTwo)) &&
                         playbackOne.frameCount() >= 1;
        if (playbackLoaded) {
            setFrameCountAndRate(static_cast<int>(playbackOne.frameCount()), playbackOne.frameRate());
        } else {
            releasePlaybackCaptures();
            playButton->setEnabled(false);
        }
        return;
    }
    titleLabel->setText(QStringLiteral("Recording ..."));
    releaseWriters();
    releasePlaybackCaptures();
    removeWorkFiles();
    if (!grabCameraImages()) qDebug() << "First grab of images for sizing failed.";
    openVideoWriters();
    setFrameCountAndRate(0, frameRate);
    if (changeState(VideoState::Recording)) {
        dirtyBit = true;
        savedPairLoaded = false;
        saveButton->setText(tr("Save"));
    } else {
        platform::showPlainMessage(QStringLiteral("An error occured during recording"), this);
    }
}

void ActivityVideoWidget::openVideoWriters() {
    const auto open = [this](RecordingFile& writer, const QString& name, const cv::Mat& frame, const char* label) {
        const QString path = workFilePath(name);
        if (writer.open(path, frameRate, frame.size()))
            qDebug().noquote() << QStringLiteral("Writer%1 set with framerate: ").arg(label) << frameRate
                               << frame.cols << "x" << frame.rows;
        else
            qDebug().noquote() << QStringLiteral("Writer%1 didn't open correctly using path: ").arg(label) << path;
    };
    open(writerOne, kWorkFileOne, frameOne, "One");
    if (dualFeed) open(writerTwo, kWorkFileTwo, frameTwo, "Two");
}

void ActivityVideoWidget::releaseWriters() {
    writerOne.release();
    writerTwo.release();
}

void ActivityVideoWidget::releasePlaybackCaptures() {
    playbackOne.release();
    playbackTwo.release();
}

bool ActivityVideoWidget::openVideoFiles(const QString& videoOne, const QString& videoTwo) {
    qDebug().noquote() << "videoOneString: " << QFileInfo(videoOne).absoluteFilePath();
    qDebug().noquote() << "videoTwoString: " << QFileInfo(videoTwo).absoluteFilePath();
    if (!playbackOne.open(videoOne)) {
        qDebug() << "First video didn't open properly";
        return false;
    }
    if (playbackTwo.open(videoTwo)) {
        qDebug() << "Loaded two videos, setting loadedVideo dual to TRUE";
        loadedPairIsDual = true;
        setDualVideoMode();
    } else {
        loadedPairIsDual = false;
        setSingleVideoMode();
        qDebug() << "Only loaded one video, setting loadedVideo dual to FALSE";
        qDebug() << "Second video didn't open properly";
    }
    return true;
}

// --- Saved videos -------------------------------------------------------------

void ActivityVideoWidget::setSaveEnabled(bool enabled, const QString& text) {
    saveButton->setEnabled(enabled);
    saveButton->setText(text);
}

void ActivityVideoWidget::slotSaveButtonClicked() {
    if (!QFileInfo::exists(workFilePath(kWorkFileOne))) {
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
        switch (saveWorkFiles(title)) {
        case SaveResult::Declined:
            continue;  // another title, or Cancel
        case SaveResult::Failed:
            showFileWriteErrorBox(this);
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
    const QString folder = sessionFolder();
    const QString targetOne = childPath(folder, title + QStringLiteral("1.avi"));
    const QString targetTwo = childPath(folder, title + QStringLiteral("2.avi"));
    if (targetOne.isEmpty() || targetTwo.isEmpty()) return SaveResult::Failed;
    if ((QFileInfo::exists(targetOne) || QFileInfo::exists(targetTwo)) &&
        platform::askQuestion(this, tr("File Override?"),
                              tr("Videos with this title already exist, would you like to override them?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return SaveResult::Declined;

    if (!copyVideoFile(workFilePath(kWorkFileOne), targetOne)) return SaveResult::Failed;
    const QString sourceTwo = workFilePath(kWorkFileTwo);
    if (QFileInfo::exists(sourceTwo)) {
        if (!copyVideoFile(sourceTwo, targetTwo)) return SaveResult::Failed;
    } else if (QFileInfo::exists(targetTwo) && !QFile::remove(targetTwo)) {
        // A single-camera recording replaces the whole pair: an old second
        // video left beside it would load as its partner.
        return SaveResult::Failed;
    }
    return SaveResult::Saved;
}

void ActivityVideoWidget::slotLoadClicked() {
    // Loading plays from other files; the next loop start would delete the unsaved recording.
    if (dirtyBit && !askDiscardUnsavedData(this, {activityTitle})) return;
    VideoSelectionWindow window(this);
    connect(&window, &VideoSelectionWindow::sigVideoSelected, this, &ActivityVideoWidget::slotOldVideoSelected);
    if (window.exec() != QDialog::Accepted) return;
    dirtyBit = false;
    setSaveEnabled(false, tr("Saved"));
}

void ActivityVideoWidget::slotOldVideoSelected(const QString& videoOne, const QString& videoTwo) {
    qDebug().noquote() << "old video path: " << QFileInfo(videoOne).absoluteFilePath();
    qDebug().noquote() << "old video two path: " << QFileInfo(videoTwo).absoluteFilePath();
    loadAndPlayVideos(videoOne, videoTwo);
}

void ActivityVideoWidget::loadAndPlayVideos(const QString& videoOne, const QString& videoTwo) {
    changeState(VideoState::Stopped);
    releasePlaybackCaptures();
    // A file without a frame rate can't be timed or paced: it counts as unreadable.
    const bool opened = openVideoFiles(videoOne, videoTwo) && playbackOne.frameRate() > 0;
    if (opened && readNextPlaybackFrames()) {
        resizeImages();
        showFrames();
        playbackLoaded = true;
        savedPairLoaded = true;
        changeState(VideoState::Stopped);
        QString title = QFileInfo(videoOne).fileName();
        title.chop(5);  // "1.avi"
        titleLabel->setText(title);
        setFrameCountAndRate(static_cast<int>(playbackOne.frameCount()), playbackOne.frameRate());
    } else {
        releasePlaybackCaptures();
        playbackLoaded = false;
        const platform::VideoModule module = platform::loadVideoModule();
        platform::showPlainMessage(module.io ? QStringLiteral("No video recorded or loaded.") : module.problem, this);
    }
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
    cameraListOne->clear();
    cameraListTwo->clear();
    const int count = kit->listDevices();
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromStdString(kit->deviceName(i));
        cameraListOne->addItem(name);
        cameraListTwo->addItem(name);
    }
    cameraListOne->setCurrentIndex(0);
    if (cameraListTwo->count() > 1) cameraListTwo->setCurrentIndex(1);
    // The grid would squeeze a list below its longest camera name.
    for (QComboBox* list : {cameraListOne, cameraListTwo}) list->setMinimumWidth(list->sizeHint().width());
}

void ActivityVideoWidget::slotCameraCheck() {
    if (cameraListOne->count() == kit->listDevices()) return;
    for (QComboBox* list : {cameraListOne, cameraListTwo})
        disconnect(list, qOverload<int>(&QComboBox::currentIndexChanged), this,
                   &ActivityVideoWidget::slotCameraChanged);
    changeState(VideoState::Stopped);
    refreshCameraLists();
    for (QComboBox* list : {cameraListOne, cameraListTwo})
        connect(list, qOverload<int>(&QComboBox::currentIndexChanged), this, &ActivityVideoWidget::slotCameraChanged);
}

void ActivityVideoWidget::slotCameraChanged() {
    qDebug() << "ActivityVideoWidget::slotCameraChanged";
    if (dualFeed && cameraListOne->currentIndex() == cameraListTwo->currentIndex())
        platform::showPlainMessage(
            QStringLiteral("Selecting the same camera for both feeds will severly degrade performance."), this);
}

void ActivityVideoWidget::slotStreamVideoClicked() {
    accumulatedTime = 0;
    const QRegExp logitech(QStringLiteral(".*Logitech.*"), Qt::CaseSensitive);
    const auto otherMaker = [&](const QComboBox* list) {
        return !list->currentText().isEmpty() && !logitech.exactMatch(list->currentText());
    };
    if ((otherMaker(cameraListOne) || otherMaker(cameraListTwo)) &&
        platform::askQuestion(this, QStringLiteral("Continue?"),
                              QStringLiteral("This system is designed to work with Logitech cameras, attempting to "
                                             "use a non-logitech camera has undefined behavior and could crash or "
                                             "freeze the system.  Are you sure you want to continue?"),
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::No)
        return;
    if (cameraListOne->count() < 2) {
        dualFeed = false;
        setSingleVideoMode();
    } else if (secondViewShown) {
        dualFeed = true;
        setDualVideoMode();
    }
    openCameras();
}

void ActivityVideoWidget::slotConnectCamera() {
    openCameras();
}

void ActivityVideoWidget::openCameras() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const site& record = site::instance();
    const QSize c920Size(record.c920Width(), record.c920Height());
    const QSize otherSize(record.otherWebcamWidth(), record.otherWebcamHeight());
    changeState(VideoState::Stopped);
    if (cameraListOne->count() == 0 && cameraListTwo->count() == 0) {
        platform::showPlainMessage(
            QStringLiteral("No camera's are plugged in.  Please plug at least one camera in and try again."), this);
        QGuiApplication::restoreOverrideCursor();
        return;
    }
    // The first stream opens the video module; the synthetic cameras stream without it.
    if (const platform::VideoModule module = platform::loadVideoModule(); !module.io)
        platform::showPlainMessage(module.problem, this);
    releaseCameras();
    cameraSizeOne = cameraListOne->currentText() == kC920Name ? c920Size : otherSize;
    cameraSizeTwo = cameraListTwo->currentText() == kC920Name ? c920Size : otherSize;
    qDebug() << "ActivityVideoWidget::openCameras" << "Creating images";

    const auto setUp = [this](QComboBox* list, const QSize& size, const char* which) {
        const int index = list->currentIndex();
        if (kit->setupDevice(index, size.width(), size.height())) {
            qDebug() << "device " << index << "setup properly";
            return true;
        }
        qDebug().noquote() << QStringLiteral("webCamCapture %1, of: ").arg(which) << list->currentText()
                           << " open failed";
        return false;
    };
    bool allSet = true;
    if (!cameraListOne->currentText().isEmpty()) allSet = setUp(cameraListOne, cameraSizeOne, "one");
    if (dualFeed && !setUp(cameraListTwo, cameraSizeTwo, "two")) allSet = false;
    if (allSet) {
        qDebug() << " camera connect successful, setting state to streaming";
        changeState(VideoState::Streaming);
    } else {
        platform::showPlainMessage(QStringLiteral("One or more of the cameras didn't connect properly, please ensure "
                                                  "all cameras are plugged in and try again."),
                                   this);
    }
    QGuiApplication::restoreOverrideCursor();
    mainLoop();
}

void ActivityVideoWidget::releaseCameras() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    changeState(VideoState::Stopped);
    storeCameraSettings(true);
    if (dualFeed) storeCameraSettings(false);
    qDebug() << "Releasing Cameras, if they are open";
    for (int i = 0; i < kit->deviceCount(); ++i) {
        if (!kit->isDeviceSetup(i)) continue;
        qDebug() << i << "device is setup, attempting to stop it";
        kit->stopDevice(i);
    }
    qDebug() << "ActivityVideoWidget::releaseCameras" << "Releasing images";
    frameOne.release();
    frameTwo.release();
    QGuiApplication::restoreOverrideCursor();
}

void ActivityVideoWidget::slotAddCameraFeed() {
    if (cameraListOne->count() >= 2) {
        dualFeed = true;
        setDualVideoMode();
    } else {
        platform::showPlainMessage(QStringLiteral("Please attach an additional camera to use the dual feed feature"),
                                   this);
    }
}

void ActivityVideoWidget::slotRemoveCameraFeed() {
    dualFeed = false;
    setSingleVideoMode();
}

void ActivityVideoWidget::slotCameraSettingsOneClicked() {
    showCameraSettings(cameraListOne);
}

void ActivityVideoWidget::slotCameraSettingsTwoClicked() {
    showCameraSettings(cameraListTwo);
}

void ActivityVideoWidget::showCameraSettings(const QComboBox* list) {
    if (currentState != VideoState::Streaming) {
        platform::showPlainMessage(
            QStringLiteral("You must start streaming before you can change the camera settings."), this);
        return;
    }
    const int device = list->currentIndex();
    if (!kit->isDeviceSetup(device)) return;
    // The window stays open beside the streaming page and deletes itself when closed.
    auto* window = new platform::CameraPropertyWindow(kit->camera(device), this);
    window->show();
}

void ActivityVideoWidget::storeCameraSettings(bool cameraOne) {
    const QComboBox* list = cameraOne ? cameraListOne : cameraListTwo;
    CameraSettingsStore(GlobalData::instance()->appDataFolder)
        .store(*kit, list->currentIndex(), list->currentText(), cameraOne);
    restorePending = true;
}

void ActivityVideoWidget::restoreCameraSettings(bool cameraOne) {
    qDebug() << "ActivityVideoWidget::restoreCameraSettings";
    const QComboBox* list = cameraOne ? cameraListOne : cameraListTwo;
    if (CameraSettingsStore(GlobalData::instance()->appDataFolder)
            .restore(*kit, list->currentIndex(), list->currentText(), cameraOne))
        restorePending = false;
}

// --- Snapshots ----------------------------------------------------------------

void ActivityVideoWidget::loadSnapshots() {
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
    videoGrid->addWidget(viewTwo, 1, 4, 15, 4, Qt::AlignHCenter | Qt::AlignTop);
    videoGrid->addWidget(cameraListTwo, 22, 4, Qt::AlignLeft);
    videoGrid->addWidget(cameraSettingsTwoButton, 22, 5, Qt::AlignRight);
    videoGrid->addWidget(snapshotTwoButton, 22, 6, Qt::AlignRight);
    videoGrid->addWidget(minusButton, 22, 7, Qt::AlignRight);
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
    setTotalTimeLabel(count / frameRate);
    seekSlider->setMaximum(count == 0 ? 0 : static_cast<int>(count) - 1);
    seekSlider->setTickInterval(static_cast<int>(count));
    seekSlider->setMinimum(0);
}

void ActivityVideoWidget::setSeekLabelAndValue(unsigned frame) {
    qDebug() << "mOriginalFrameRate: " << frameRate;
    qDebug() << "inFrames: " << frame;
    setCurrentTimeLabel(frame / frameRate);
    seekSlider->setValue(static_cast<int>(frame));
}

void ActivityVideoWidget::setCurrentVideoPosition(unsigned frame) {
    setSeekLabelAndValue(frame);
    slotSeekValueChanged(static_cast<int>(frame));
}

void ActivityVideoWidget::setFrameCountAndRate(int count, double rate) {
    if (!(rate >= 1)) {
        // A file that reports no rate plays at the cameras' rate, so no time divides by zero.
        qDebug() << "Frame rate" << rate << "unusable, playing at" << GlobalData::instance()->videoFrameRate;
        rate = GlobalData::instance()->videoFrameRate;
    }
    frameRate = static_cast<unsigned>(rate);
    framePeriod = framePeriodMs(rate);
    setTotalFrames(static_cast<unsigned>(std::max(0, count)));
    setCurrentVideoPosition(0);
    speedSlider->setValue(100);
}

void ActivityVideoWidget::slotPlaybackSpeedChanged(int value) {
    speedLabel->setText(QString::number(value) + QLatin1Char('%'));
    framePeriod = framePeriodMs(frameRate, value);
}

void ActivityVideoWidget::slotSeekValueChanged(int frame) {
    setCurrentTimeLabel(static_cast<unsigned>(frame) / frameRate);
    playbackOne.seek(frame);
    // Both videos of a pair move together, frame 0 included, so they stay in step.
    if (loadedPairIsDual) playbackTwo.seek(frame);
    if (playbackLoaded && frame != 0) setPlaybackViewMode();
    if (currentState == VideoState::Streaming) return;
    if (readNextPlaybackFrames()) {
        resizeImages();
        showFrames();
    }
}

void ActivityVideoWidget::slotStepForwardClicked() {
    setPlaybackViewMode();
    setCurrentVideoPosition(static_cast<unsigned>(seekSlider->value() + 1));
}

void ActivityVideoWidget::slotStepBackwardClicked() {
    setPlaybackViewMode();
    // Nothing lies before the first frame.
    if (seekSlider->value() > 0) setCurrentVideoPosition(static_cast<unsigned>(seekSlider->value() - 1));
}

}  // namespace quarn
