// Saving the recording into the session, loading a saved pair, the time
// labels and the playback controls of the video page.

#include "core/records/record_io.h"
#include "core/records/session.h"
#include "shell/save_dialog.h"
#include "tests/support/log_capture.h"
#include "tests/support/outside_programs.h"
#include "tests/video/pages/video_page_fixture.h"
#include "video/pages/video_image_widget.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSlider>

#include <opencv2/videoio.hpp>

#include <deque>
#include <fstream>

namespace quarn::test {
namespace {

namespace fs = std::filesystem;

// A small colour video of `frames` frames.
void writeVideo(const fs::path& file, int frames, double rate = 18) {
    // The writer uses DIVX at the given rate and 64x48. The assertion ends the helper, and marks
    // the test failed, when the file cannot be opened, for example in a missing folder.
    cv::VideoWriter writer(file.string(), cv::VideoWriter::fourcc('D', 'I', 'V', 'X'), rate, cv::Size(64, 48));
    ASSERT_TRUE(writer.isOpened()) << file;
    // Blue follows the frame index modulo 256 and red stays at 255, so neighbouring frames differ;
    // frame 300 has blue 44.
    for (int i = 0; i < frames; ++i) writer.write(cv::Mat(48, 64, CV_8UC3, cv::Scalar(i % 256, 0, 255)));
}

// Answers the title dialogs in turn: a title saves it, an empty one cancels it.
class TitleAnswers {
public:
    // The answers come from a timer that polls every 5 ms for a modal SaveDialog, so they can
    // reach dialogs opened by a click that blocks until the dialog closes.
    explicit TitleAnswers(std::deque<QString> titles) : titles_(std::move(titles)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<SaveDialog*>(QApplication::activeModalWidget());
            // current_ is the dialog answered last, so a dialog still closing on a later tick is
            // not answered twice. As a QPointer it turns null once that dialog is deleted, so a
            // later dialog at the same address is still answered.
            if (!dialog || dialog == current_) return;
            current_ = dialog;
            ++asked_;
            // Once the queue is empty, every further dialog gets an empty title and is cancelled.
            const QString title = titles_.empty() ? QString() : titles_.front();
            if (!titles_.empty()) titles_.pop_front();
            if (title.isEmpty()) {
                dialog->cancelButton()->click();
                return;
            }
            dialog->titleEdit()->setText(title);
            dialog->saveButton()->click();
        });
        timer_.start(5);
    }
    // This counts every dialog answered, whether saved or cancelled.
    int asked() const { return asked_; }

private:
    std::deque<QString> titles_;
    QTimer timer_;
    QPointer<QDialog> current_;
    int asked_ = 0;
};

// The page of a session whose folder is ready for saved videos.
class SavedVideosTest : public VideoPageTest {
protected:
    // Each test starts with a session whose folder exists under the data home and is the global
    // active session.
    void SetUp() override {
        VideoPageTest::SetUp();
        useSessionFolder(dataHome() / "ann@example.com/Alpha/Morning");
        fs::create_directories(sessionFolder);
    }
    void TearDown() override {
        // The global points at this fixture's own session member, which dies with the fixture, so
        // it is cleared before the base tear-down runs.
        GlobalData::instance()->activeSession = nullptr;
        VideoPageTest::TearDown();
    }
    // Only the parent folder is created here, which lets a test point the session at a folder that
    // does not exist.
    void useSessionFolder(const fs::path& folder) {
        sessionFolder = folder;
        fs::create_directories(folder.parent_path());
        // The session file sits inside the folder, and the tests look for saved videos beside it.
        session.set_file_name(toString8(QString::fromStdString((folder / "info.session").string())));
        GlobalData::instance()->activeSession = &session;
    }

    // Records about 20 frames of the page's cameras (two when `dual`), then runs `afterwards` in the loop.
    void record(bool dual, std::function<void()> afterwards) {
        // The Stop comes once at least 20 frames are counted, and afterwards runs as the next
        // step, still inside the loop.
        LoopScript script = recordingScript(dual);
        script.then([&] { return page->totalFrames() >= 20; }, [&] { button("Stop")->click(); }).then(afterwards);
        // A failed run prints every message the page showed.
        ASSERT_TRUE(script.run(*page)) << messages.join("\n").toStdString();
    }
    void answerMessageBoxes(QMessageBox::StandardButton answer) {
        // Each box's text is appended to messages. The box is answered with answer when it offers
        // that button, else with Ok; a Yes/No box asked with Cancel, for example, gets Ok.
        platform::setMessageBoxAnswerer([this, answer](const platform::MessageBoxRequest& request) {
            messages.append(request.text);
            return request.buttons.testFlag(answer) ? answer : QMessageBox::Ok;
        });
    }
    fs::path saved(const char* name) const { return sessionFolder / name; }
    QString savedPath(const char* name) const { return QString::fromStdString(saved(name).string()); }
    QString workPath(const char* name) const { return QString::fromStdString(workFile(name).string()); }
    // Sliders are found by their object names, like the buttons and labels.
    QSlider* slider(const char* name) const { return named<QSlider>(QString::fromLatin1(name)); }

    fs::path sessionFolder;
    Session session{nullptr, nullptr};
};

// With no recording, Save is disabled, so the slot is invoked directly to reach the page's own
// check.
TEST_F(SavedVideosTest, SaveWithoutARecordingSaysSo) {
    makePage("");
    TitleAnswers titles({QStringLiteral("Fit")});
    EXPECT_FALSE(button("Save")->isEnabled());
    QMetaObject::invokeMethod(page.get(), "slotSaveButtonClicked");  // as if the button were pressed
    // The page refuses with one message before any title dialog opens, so no file is written.
    EXPECT_EQ(messages, QStringList{"There is no video recorded, please record one before saving"});
    EXPECT_EQ(titles.asked(), 0);
    EXPECT_FALSE(fs::exists(saved("Fit1.avi")));
}

TEST_F(SavedVideosTest, SaveCopiesTheWorkFilesOfEachCameraUnderTheTitle) {
    // Each round clears the folder, so the single-camera round cannot find the previous round's
    // Fit2.avi.
    for (const bool dual : {true, false}) {
        SCOPED_TRACE(dual ? "two cameras" : "one camera");
        fs::remove_all(sessionFolder);
        fs::create_directories(sessionFolder);
        makePage("synthetic=Logitech Cam One:synthetic=Logitech Cam Two");
        TitleAnswers titles({QStringLiteral("Fit")});
        // Save is clicked in the loop step right after the Stop, while the recording is still
        // unsaved.
        record(dual, [&] {
            EXPECT_TRUE(page->isDirty());
            EXPECT_TRUE(button("Save")->isEnabled());
            button("Save")->click();
        });
        EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
        EXPECT_EQ(titles.asked(), 1);
        ASSERT_TRUE(fs::exists(saved("Fit1.avi")));
        // The saved file equals the work file byte for byte, so it is a copy, not a new encoding.
        EXPECT_EQ(fileBytes(savedPath("Fit1.avi")), fileBytes(workPath("VideoOne.avi")));
        // Masking with perms::all ignores special bits; only owner read and write may remain set.
        EXPECT_EQ(fs::status(saved("Fit1.avi")).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        // A single-camera save writes Fit1.avi alone.
        if (dual)
            EXPECT_EQ(fileBytes(savedPath("Fit2.avi")), fileBytes(workPath("VideoTwo.avi")));
        else
            EXPECT_FALSE(fs::exists(saved("Fit2.avi")));
        // After a save, the title label takes the title, the button reads and is named Saved and
        // is disabled, and the page is clean.
        EXPECT_EQ(labelText("Video title"), "Fit");
        EXPECT_EQ(button("Save")->text(), "Saved");
        EXPECT_EQ(button("Save")->accessibleName(), "Saved");
        EXPECT_FALSE(button("Save")->isEnabled());
        EXPECT_FALSE(page->isDirty());
    }
}

// A camera lost mid-recording, gone or silent: both work files are closed with
// the frames recorded before the loss, the message says they are kept, and
// Save puts exactly those frames of each camera into the session.
TEST_F(SavedVideosTest, FramesRecordedBeforeACameraIsLostAreKeptAndSaved) {
    // camera is a zero-based index; the message names it one-based, so index 1 is reported as
    // camera 2.
    const struct {
        const char* what;
        int camera;
        bool vanishes;  // else it stops making frames
    } cases[] = {{"camera two unplugged", 1, true}, {"camera one silent", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(sessionFolder);
        fs::create_directories(sessionFolder);
        makePage("synthetic=Logitech Cam One:synthetic=Logitech Cam Two");
        messages.clear();
        TitleAnswers titles({QStringLiteral("Fit")});
        LoopScript script = recordingScript();
        script
            .then([&] { return page->totalFrames() >= 20; },
                  [&] {
                      // Either the camera's device disappears, or the camera stays present but
                      // makes no further frames.
                      if (c.vanishes)
                          camera(c.camera).vanish();
                      else
                          camera(c.camera).stallAfter(0);
                  })
            .then([&] { return !messages.isEmpty(); },
                  [&] {
                      EXPECT_EQ(page->state(), VideoState::Stopped);
                      EXPECT_TRUE(button("Save")->isEnabled());
                      button("Save")->click();
                  });
        ASSERT_TRUE(script.run(*page));
        ASSERT_EQ(messages.size(), 1) << messages.join("\n").toStdString();
        EXPECT_TRUE(messages[0].startsWith("There was an error reading images from the Logitech Cam"));
        EXPECT_TRUE(messages[0].endsWith(QStringLiteral("The connection to camera %1 was lost. The frames recorded "
                                                        "before the loss are kept and can be saved.")
                                             .arg(c.camera + 1)))
            << messages[0].toStdString();
        // Both files are read even though only one camera was lost, because the recording of the
        // other camera ends with it.
        const Recording one = readRecording(saved("Fit1.avi"), 0);
        const Recording two = readRecording(saved("Fit2.avi"), 1);
        EXPECT_GE(one.framesRead, 20);
        // The count shown on the page matches each file, so no frame counted after the loss is
        // lost and none extra is written.
        EXPECT_EQ(one.framesRead, page->totalFrames());
        EXPECT_EQ(two.framesRead, one.framesRead);
        EXPECT_TRUE(one.indexRight && two.indexRight && one.risingCounts && two.risingCounts);
        EXPECT_EQ(button("Save")->text(), "Saved");
    }
}

// A camera that never delivers a frame leaves a recording without one:
// nothing can be saved and the page says so.
TEST_F(SavedVideosTest, RecordingWithoutAFrameCannotBeSaved) {
    makePage("synthetic=Logitech Cam One");
    // The camera stalls before Record is pressed, so the recording ends without any frame.
    camera(0).stallAfter(0);
    TitleAnswers titles({QStringLiteral("Fit")});
    LoopScript script;
    script.then([&] { button("Stream")->click(); })
        .then([&] { return page->state() == VideoState::Streaming; }, [&] { button("Record")->click(); })
        .then([&] { return !messages.isEmpty(); },
              [&] {
                  EXPECT_FALSE(button("Save")->isEnabled());
                  QMetaObject::invokeMethod(page.get(), "slotSaveButtonClicked");  // as if it were pressed
              });
    ASSERT_TRUE(script.run(*page));
    // Two messages are expected: the loss before any frame, then the refusal of the directly
    // invoked save.
    ASSERT_EQ(messages.size(), 2) << messages.join("\n").toStdString();
    EXPECT_TRUE(messages[0].endsWith("The connection to camera 1 was lost before any frame was recorded."));
    EXPECT_EQ(messages[1], "There is no video recorded, please record one before saving");
    // The title label reports the empty recording, Play stays off, and the page is clean because
    // there is nothing to lose.
    EXPECT_EQ(labelText("Video title"), "No frame was recorded");
    EXPECT_EQ(titles.asked(), 0);
    EXPECT_FALSE(button("Play")->isEnabled());
    EXPECT_FALSE(page->isDirty());
    EXPECT_FALSE(fs::exists(saved("Fit1.avi")));
}

TEST_F(SavedVideosTest, SaveIsOnlyOfferedForAFinishedRecording) {
    makePage("synthetic=Logitech Cam One");
    // Save's state is recorded at four moments: while streaming, just after Record, just after
    // Stop, and once a new stream runs. Only the moment after Stop offers it.
    std::vector<bool> offered;
    LoopScript script;
    script.then([&] { button("Stream")->click(); })
        .then([&] { return page->state() == VideoState::Streaming; },
              [&] {
                  offered.push_back(button("Save")->isEnabled());
                  button("Record")->click();
                  offered.push_back(button("Save")->isEnabled());
              })
        .then([&] { return page->totalFrames() >= 5; },
              [&] {
                  button("Stop")->click();
                  offered.push_back(button("Save")->isEnabled());
                  // A new stream is started straight after the Stop, and the last check expects it
                  // to hold Save back.
                  button("Stream")->click();
              })
        .then([&] { return page->state() == VideoState::Streaming; },
              [&] { offered.push_back(button("Save")->isEnabled()); });
    ASSERT_TRUE(script.run(*page)) << messages.join("\n").toStdString();
    EXPECT_EQ(offered, (std::vector<bool>{false, false, true, false}));
}

TEST_F(SavedVideosTest, TakenTitleIsReplacedOnlyWhenTheFitterAgrees) {
    // Each round first answers No, then Yes, to the question about the taken title.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        const bool replace = answer == QMessageBox::Yes;
        SCOPED_TRACE(replace ? "Yes" : "No");
        fs::remove_all(sessionFolder);
        fs::create_directories(sessionFolder);
        // The old files get text content, so comparing bytes shows whether they were replaced.
        std::ofstream(saved("Fit1.avi")) << "old one";
        std::ofstream(saved("Fit2.avi")) << "old two";
        messages.clear();
        answerMessageBoxes(answer);
        makePage("synthetic=Logitech Cam One");
        // After No the dialog comes again, and an empty title cancels it.
        TitleAnswers titles({QStringLiteral("Fit"), QString()});
        // This records one camera and saves under the taken title Fit.
        record(false, [&] { button("Save")->click(); });
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains("already exist")) << messages[0].toStdString();
        // After No, the dialog opens a second time and its empty answer cancels, giving 2; after
        // Yes the single dialog saves.
        EXPECT_EQ(titles.asked(), replace ? 1 : 2);
        // Only the refused save leaves the recording unsaved.
        EXPECT_EQ(page->isDirty(), !replace);
        if (replace) {
            EXPECT_EQ(fileBytes(savedPath("Fit1.avi")), fileBytes(workPath("VideoOne.avi")));
            // The old second video is not left as the partner of a single one.
            EXPECT_FALSE(fs::exists(saved("Fit2.avi")));
        } else {
            EXPECT_EQ(fileBytes(savedPath("Fit1.avi")), QByteArray("old one"));
            EXPECT_EQ(fileBytes(savedPath("Fit2.avi")), QByteArray("old two"));
            EXPECT_TRUE(button("Save")->isEnabled());
        }
    }
}

TEST_F(SavedVideosTest, FailedCopyShowsTheWriteErrorAndKeepsTheRecordingUnsaved) {
    useSessionFolder(dataHome() / "ann@example.com/Alpha/Gone");  // the session's folder has vanished
    makePage("synthetic=Logitech Cam One");
    TitleAnswers titles({QStringLiteral("Fit")});
    std::vector<QString> boxTitles;
    std::vector<QMessageBox::Icon> icons;
    // The title and icon of every box are kept, so the test can check that exactly one error box
    // was shown.
    platform::setMessageBoxAnswerer([&](const platform::MessageBoxRequest& request) {
        boxTitles.push_back(request.title);
        icons.push_back(request.icon);
        return QMessageBox::Ok;
    });
    record(false, [&] { button("Save")->click(); });
    // The copy into the missing folder fails with one critical File Write Error box.
    EXPECT_EQ(boxTitles, std::vector<QString>{"File Write Error"});
    EXPECT_EQ(icons, std::vector<QMessageBox::Icon>{QMessageBox::Critical});
    EXPECT_FALSE(fs::exists(saved("Fit1.avi")));
    // The failed save leaves the page dirty, Save enabled with its plain text, and the title
    // unchanged.
    EXPECT_TRUE(page->isDirty());
    EXPECT_TRUE(button("Save")->isEnabled());
    EXPECT_EQ(button("Save")->text(), "Save");
    EXPECT_NE(labelText("Video title"), "Fit");
}

TEST_F(SavedVideosTest, LabelsAndSlidersFollowTheVideo) {
    makePage("");
    // With nothing loaded, the position slider runs from 0 to 0 and both time labels show zero.
    EXPECT_EQ(slider("Position")->minimum(), 0);
    EXPECT_EQ(slider("Position")->maximum(), 0);
    EXPECT_EQ(labelText("Current time"), "0:00");
    EXPECT_EQ(labelText("Total time"), "0:00");

    slider("Playback speed")->setValue(50);
    // The speed label follows the slider's percentage.
    EXPECT_EQ(labelText("Playback speed value"), "50%");
    writeVideo(saved("Long1.avi"), 1170);  // 65 s at 18 frames a second
    LoopScript script;
    // Only Long1.avi is written, so the pair loads with its first file alone.
    script.then([&] { page->loadAndPlayVideos(savedPath("Long1.avi"), savedPath("Long2.avi")); }).then([&] {
        // 1170 frames at 18 a second are 65 seconds, shown as 1:05.
        EXPECT_EQ(labelText("Total time"), "1:05");
        // The slider's maximum is the last frame's index, 1170 minus 1.
        EXPECT_EQ(slider("Position")->maximum(), 1169);
        // Loading a video resets the speed set before it to 100 percent.
        EXPECT_EQ(labelText("Playback speed value"), "100%");
        EXPECT_EQ(slider("Playback speed")->value(), 100);
    });
    ASSERT_TRUE(script.run(*page));
}

TEST_F(SavedVideosTest, LoadedPairPlaysUnderItsTitleToItsEnd) {
    const struct {
        bool second;
        // dualViews tells whether the second view is expected to show when the second file is
        // present.
        bool dualViews;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second ? "pair" : "first file only");
        fs::remove_all(sessionFolder);
        fs::create_directories(sessionFolder);
        writeVideo(saved("Fit1.avi"), 30);
        if (c.second) writeVideo(saved("Fit2.avi"), 30);
        makePage("");
        LogCapture log;
        bool twoViews = false;
        int furthest = 0;
        LoopScript script;
        // The second path is passed even when that file was not written.
        script.then([&] { page->loadAndPlayVideos(savedPath("Fit1.avi"), savedPath("Fit2.avi")); })
            .then(
                [&] {
                    // This condition is polled on every loop turn until playback stops. It keeps
                    // the furthest position reached and whether view two was visible at the last
                    // poll.
                    twoViews = named<VideoImageWidget>("View two")->isVisible();
                    furthest = std::max(furthest, slider("Position")->value());
                    return page->state() == VideoState::Stopped;
                },
                [] {});
        ASSERT_TRUE(script.run(*page)) << messages.join("\n").toStdString();
        EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
        EXPECT_EQ(labelText("Video title"), "Fit");
        EXPECT_EQ(twoViews, c.dualViews);
        // 30 frames put the last position at index 29.
        EXPECT_EQ(furthest, 29);
        EXPECT_EQ(page->totalFrames(), 30);
        // A saved pair is not the recording: Save stays off after it played.
        EXPECT_FALSE(button("Save")->isEnabled());
        // A missing second file is logged with both of these lines, and a present one with
        // neither.
        EXPECT_EQ(log.contains("Only loaded one video, setting loadedVideo dual to FALSE"), !c.second);
        EXPECT_EQ(log.contains("Second video didn't open properly"), !c.second);
    }
}

TEST_F(SavedVideosTest, UnreadableVideoIsNotLoaded) {
    // One file holds plain text; the next lines make one from the first 4096 bytes of a valid
    // video.
    std::ofstream(saved("Broken1.avi")) << "not a video";
    writeVideo(saved("Fit1.avi"), 30);
    // Its headers whole, its frames cut off.
    std::ofstream(saved("Cut1.avi"), std::ios::binary) << fileBytes(savedPath("Fit1.avi")).left(4096).toStdString();
    for (const char* file : {"Broken1.avi", "Cut1.avi"}) {
        SCOPED_TRACE(file);
        makePage("");
        messages.clear();
        LoopScript script;
        script.then([&] { page->loadAndPlayVideos(savedPath(file), QString()); });
        ASSERT_TRUE(script.run(*page));
        // Both files fail the same way: one message, nothing loaded, and empty labels.
        EXPECT_EQ(messages, QStringList{"No video recorded or loaded."});
        EXPECT_FALSE(page->isPlaybackLoaded());
        EXPECT_EQ(labelText("Total time"), "0:00");
        EXPECT_EQ(labelText("Video title"), "");
    }
}

TEST_F(SavedVideosTest, LoadOverAnUnsavedRecordingAsksFirstAndCancelKeepsIt) {
    makePage("synthetic=Logitech Cam One");
    answerMessageBoxes(QMessageBox::Cancel);
    // Load is clicked while the recording is unsaved, and the one box it raises is answered
    // Cancel.
    record(false, [&] { button("Load")->click(); });
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("- Video Activity")) << messages[0].toStdString();
    // Cancel leaves the recording loaded, unsaved, saveable and under its default title.
    EXPECT_TRUE(page->isDirty());
    EXPECT_TRUE(page->isPlaybackLoaded());
    EXPECT_TRUE(button("Save")->isEnabled());
    EXPECT_EQ(labelText("Video title"), "Untitled Video");
}

TEST_F(SavedVideosTest, StepBackStopsAtTheFirstFrameAndBackToBeginningReplaysBothVideos) {
    // Both files have 12 frames, so the last index is 11.
    writeVideo(saved("Fit1.avi"), 12);
    writeVideo(saved("Fit2.avi"), 12);
    makePage("");
    int secondRun = -1;
    LoopScript script;
    script.then([&] { page->loadAndPlayVideos(savedPath("Fit1.avi"), savedPath("Fit2.avi")); })
        .then([&] { return page->state() == VideoState::Stopped; },
              [&] {
                  // After playing to its end, the pair stands at position 0.
                  EXPECT_EQ(slider("Position")->value(), 0);
                  button("Step Back")->click();
                  // Step Back at the first frame stays at 0.
                  EXPECT_EQ(slider("Position")->value(), 0);
                  button("Step Forward")->click();
                  button("Step Forward")->click();
                  EXPECT_EQ(slider("Position")->value(), 2);
                  ASSERT_TRUE(button("Back to Beginning")->isEnabled());
                  button("Back to Beginning")->click();
                  EXPECT_EQ(slider("Position")->value(), 0);
                  EXPECT_EQ(labelText("Current time"), "0:00");
                  button("Play")->click();
                  // secondRun starts counting here, and the next step keeps the furthest position
                  // of the replay.
                  secondRun = 0;
              })
        .then(
            [&] {
                secondRun = std::max(secondRun, slider("Position")->value());
                return page->state() == VideoState::Stopped;
            },
            [] {});
    ASSERT_TRUE(script.run(*page));
    // Had the second video stayed at its end, the replay would stop at once.
    EXPECT_EQ(secondRun, 11);
}

// The frame number the synthetic camera drew into the picture a view shows,
// read after scaling the picture back to the recorded frame's size; -1 when
// the view shows nothing.
long shownFrameNumber(const VideoImageWidget& view, QSize recorded) {
    const QImage shown = view.getImage();
    // A view with no image gives -1, which never matches a frame number in the files.
    if (shown.isNull()) return -1;
    // The picture is scaled to the recorded size, made 24-bit RGB, then red and blue are swapped
    // to give BGR byte order. bytesPerLine is passed because QImage rows may be padded beyond
    // width times 3.
    const QImage bgr = shown.scaled(recorded).convertToFormat(QImage::Format_RGB888).rgbSwapped();
    return syntheticFrameNumber(
        BgrView{bgr.constBits(), bgr.width(), bgr.height(), static_cast<std::size_t>(bgr.bytesPerLine())});
}

// Every way of moving through a paused or finished pair shows, in both views,
// the frame the files hold at the new position: after a recording ends, while
// a saved pair is paused and after it played to its end.
TEST_F(SavedVideosTest, StepsAndSeeksShowTheFrameAtTheNewPosition) {
    makePage("synthetic=Logitech Cam One:synthetic=Logitech Cam Two");
    TitleAnswers titles({QStringLiteral("Fit")});
    record(true, [&] { button("Save")->click(); });
    ASSERT_TRUE(fs::exists(saved("Fit2.avi")));
    // Both saved files are read with their per-frame numbers, to be compared with what the views
    // show.
    const Recording files[] = {readRecording(saved("Fit1.avi"), 0), readRecording(saved("Fit2.avi"), 1)};
    ASSERT_GE(files[0].framesRead, 20);
    ASSERT_EQ(files[1].framesRead, files[0].framesRead);
    const QSize recorded(files[0].width, files[0].height);
    VideoImageWidget* views[] = {named<VideoImageWidget>("View one"), named<VideoImageWidget>("View two")};

    // Each move, then both views compared with the files at the slider's position.
    std::vector<std::string> wrong;
    // This runs the five moves in order and compares both views with the files at the slider's
    // position after each move. Mismatches are collected, not asserted, so one run reports all of
    // them.
    const auto checkMoves = [&](const char* when) {
        const struct {
            const char* move;
            std::function<void()> act;
        } moves[] = {
            {"Step Forward", [&] { button("Step Forward")->click(); }},
            {"Step Forward again", [&] { button("Step Forward")->click(); }},
            {"Step Back", [&] { button("Step Back")->click(); }},
            {"seek", [&] {
                 QSlider* position = slider("Position");
                 // Setting the position while the slider is held down and then releasing it
                 // imitates a user's drag to frame 9.
                 position->setSliderDown(true);
                 position->setSliderPosition(9);
                 position->setSliderDown(false);
             }},
            {"Back to Beginning", [&] { button("Back to Beginning")->click(); }},
        };
        for (const auto& m : moves) {
            m.act();
            const int at = slider("Position")->value();
            for (int v = 0; v < 2; ++v) {
                const long shown = shownFrameNumber(*views[v], recorded);
                // at throws if the slider stands past the last frame the file holds.
                const long held = files[v].numbers.at(static_cast<std::size_t>(at));
                if (shown != held)
                    wrong.push_back(std::string(when) + ", " + m.move + ", view " + std::to_string(v + 1) +
                                    ": frame " + std::to_string(held) + " at " + std::to_string(at) + ", shown " +
                                    std::to_string(shown));
            }
        }
    };

    LoopScript script;
    // The moves are checked three times: right after the saved recording, while the loaded pair is
    // paused, and after it played to its end.
    script.then([&] { checkMoves("after the recording"); })
        .then([&] { page->loadAndPlayVideos(savedPath("Fit1.avi"), savedPath("Fit2.avi")); })
        .then([&] { return slider("Position")->value() >= 3; }, [&] { button("Play")->click(); })
        .then([&] {
            ASSERT_EQ(page->state(), VideoState::Paused);
            checkMoves("paused");
            // Play resumes the pair, and the next step waits for it to reach its end.
            button("Play")->click();
        })
        .then([&] { return page->state() == VideoState::Stopped; }, [&] { checkMoves("played to its end"); });
    ASSERT_TRUE(script.run(*page)) << messages.join("\n").toStdString();
    // PrintToString prints the whole list of mismatches in one failure.
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

}  // namespace
}  // namespace quarn::test
