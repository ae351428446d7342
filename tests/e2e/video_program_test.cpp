// A fitter films a rider with two cameras on the session's video tab: a C920,
// which the site opens at 1280x720, and a camera of another maker at 640x480,
// both synthetic (QUARN_CAMERAS). The recording is saved as "Ride", a snapshot
// as "Knee"; after a restart the saved pair loads and plays to its end, and
// closing the program while it streams ends it. The program's processor use on
// the idle tab, while streaming and while recording is measured and reported.

#include "core/records/record_io.h"
#include "core/records/site.h"
#include "tests/e2e/reader_program_fixture.h"
#include "tests/support/recorded_video.h"
#include "tests/support/synthetic_frames.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include <opencv2/videoio.hpp>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

using quarn::test::Accessible;
using quarn::test::BgrView;
using quarn::test::described;
using quarn::test::named;
using quarn::test::readRecording;
using quarn::test::Recording;
using quarn::test::processorSeconds;
using quarn::test::typeInto;
using quarn::test::until;

// The resident memory of process `pid`.
double residentMegabytes(qint64 pid) {
    QFile statm(QStringLiteral("/proc/%1/statm").arg(pid));
    if (!statm.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * sysconf(_SC_PAGESIZE) / (1024 * 1024) : -1;
}

QByteArray bytesAt(const QString& path) {
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
}

class VideoProgramTest : public quarn::test::ReaderProgramTest {
protected:
    void SetUp() override {
        ReaderProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        setProgramVariable("QUARN_SERIAL_PORTS", QString());  // no tracker: the page needs none
        setProgramVariable("QUARN_CAMERAS", "synthetic=Logitech HD Pro Webcam C920:synthetic=Side Camera");
        // Freed memory goes back to use at once, so the resident figures reported are near the program's own.
        setProgramVariable("ASAN_OPTIONS", "detect_leaks=0:quarantine_size_mb=0");
        ASSERT_TRUE(QDir().mkpath(appData));
        quarn::site& record = quarn::site::instance();
        record.C920Resolution = QStringLiteral("1280x720");
        record.set_file_name(quarn::toString8(appData + "Site2014.XML"));
        ASSERT_TRUE(record.write_file().is_okay());
        ASSERT_NO_FATAL_FAILURE(writeSession());
    }

    // The log of this run of the program: each run writes the next file of the ring.
    QString runLog() const { return QString::fromUtf8(file(QStringLiteral("log%1.txt").arg(run))); }

    QString sessionFolder() const { return dataRoot() + "ann@example.com/Alpha_Beta_2016_56_Road/Video fit/"; }

    void writeRecord(const QString& path, const QByteArray& text) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    void writeSession() {
        const QString client = dataRoot() + "ann@example.com/";
        writeRecord(client + "info.client",
                    "<cyclist>\r\n\t<lastname>Smith</lastname>\r\n\t<firstname>Ann</firstname>\r\n"
                    "\t<e-mail>ann@example.com</e-mail>\r\n</cyclist>\r\n");
        writeRecord(client + "Alpha_Beta_2016_56_Road/info.bike",
                    "<bike>\r\n\t<make>Alpha</make>\r\n\t<model>Beta</model>\r\n\t<year>2016</year>\r\n"
                    "\t<size>56</size>\r\n\t<class>Road</class>\r\n\t<isFitBike>false</isFitBike>\r\n</bike>\r\n");
        writeRecord(sessionFolder() + "info.session",
                    "<session>\r\n\t<title>Video fit</title>\r\n"
                    "\t<startTime>2026-06-15T09:30:00</startTime>\r\n</session>\r\n");
    }

    // Logs in, opens the session on its video tab; the main window.
    std::optional<QString> openVideoTab() {
        const std::optional<QString> mainWindow = logIn();
        if (!mainWindow || !aloneOnScreen(*mainWindow)) return std::nullopt;
        std::vector<QRect> chosen;
        if (!clickOn(named("list item", "Smith, Ann")) || !clickNewRecordButton(chosen) ||
            !clickNewRecordButton(chosen))
            return std::nullopt;
        if (!clickOn(described("Video")) || !reader->waitFor(named("push button", "Stream"), stepMs))
            return std::nullopt;
        return mainWindow;
    }

    // Presses Stream and answers the question about the other maker's camera.
    bool stream() {
        const int streamed = runLog().count("Changed state to:  1");
        return clickOn(named("push button", "Stream")) && clickOn(named("push button", "Yes")) &&
               until([&] { return runLog().count("Changed state to:  1") > streamed; }, stepMs);
    }

    bool enabled(const QString& name) {
        return reader
            ->waitFor([&](const Accessible& w) { return w.role == "push button" && w.name == name && w.enabled; },
                      stepMs)
            .has_value();
    }

    // Reports the program's processor use as `what`, in % of a core, over at
    // least `ms` of wall time and until `alsoUntil` holds, when given.
    void processorUse(const char* what, int ms, const std::function<bool()>& alsoUntil = nullptr) {
        const double start = processorSeconds(program.processId());
        QElapsedTimer wall;
        wall.start();
        until([&] { return wall.elapsed() >= ms && (!alsoUntil || alsoUntil()); }, 4 * ms + stepMs);
        const double used = processorSeconds(program.processId()) - start;
        const double percent = 100.0 * used / (wall.elapsed() / 1000.0);
        std::cout << "Processor use, " << what << ": " << percent << " % of a core" << std::endl;
        RecordProperty(std::string(what) + "_cpu_percent", std::to_string(percent));
    }

    // The frames of the last recording the page logged in `text`; -1 for none.
    int recordedFramesLogged(const QString& text) const {
        int frames = -1;
        auto it = QRegularExpression(QStringLiteral("Recording ended with (\\d+) frames")).globalMatch(text);
        while (it.hasNext()) frames = it.next().captured(1).toInt();
        return frames;
    }

    int run = 0;
};

TEST_F(VideoProgramTest, RecordingIsSavedWithASnapshotAndPlaysAgainAfterARestart) {
    ASSERT_TRUE(reader->hearFocus());
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(setAdministratorPassword());
    std::optional<QString> mainWindow = openVideoTab();
    ASSERT_TRUE(mainWindow) << screen() << log().toStdString();
    processorUse("idle_tab", 3000);

    ASSERT_TRUE(clickOn(named("push button", "Add camera feed"))) << screen();
    const std::size_t toldBeforeStream = reader->focusTold().size();
    ASSERT_TRUE(stream()) << screen() << log().toStdString();
    // Stream, pressed, is shut once the question is answered and the cameras
    // stream: the focus goes on to a control of the page, which a screen reader
    // is told of last.
    const ::testing::AssertionResult toldAfterStream = toldOfTheFocusLast(toldBeforeStream);
    EXPECT_TRUE(toldAfterStream);
    std::cout << "After Yes to \"Continue?\", " << toldAfterStream.message() << std::endl;
    processorUse("streaming_both", 3000);

    ASSERT_TRUE(clickOn(named("push button", "Record")));
    const int loggedBefore = log().size();
    // Memory after the first seconds stays where it is while the recording goes
    // on (QUARN_E2E_RECORD_SECONDS long, 20 by default).
    const QByteArray seconds = qgetenv("QUARN_E2E_RECORD_SECONDS");
    const int recordMs = 1000 * (seconds.isEmpty() ? 20 : seconds.toInt());
    processorUse("recording_both", 10000);
    const double settled = residentMegabytes(program.processId());
    processorUse("recording_both_on", recordMs - 10000);
    const double later = residentMegabytes(program.processId());
    std::cout << "Resident memory while recording: " << settled << " MB after 10 s, " << later << " MB after "
              << recordMs / 1000 << " s" << std::endl;
    // Reported only: the sanitizer build's allocator is no measure of what the
    // program keeps; the release build's video benchmark holds the bound.
    RecordProperty("resident_mb_after_10s", std::to_string(settled));
    RecordProperty("resident_mb_at_end", std::to_string(later));
    ASSERT_TRUE(clickOn(named("push button", "Stop")));
    ASSERT_TRUE(enabled("Save")) << screen();
    const int shownCount = recordedFramesLogged(log().mid(loggedBefore));
    ASSERT_GE(shownCount, 20) << log().mid(loggedBefore).toStdString();

    ASSERT_TRUE(clickOn(named("push button", "Save")));
    const std::optional<QString> saveDialog = waitForDialog(*mainWindow);
    ASSERT_TRUE(saveDialog) << "no save dialog";
    typeInto(*saveDialog, {"+ctrl+a", "Ride", "+Return"});
    ASSERT_TRUE(until([&] { return QFile::exists(sessionFolder() + "Ride2.avi"); }, stepMs)) << log().toStdString();
    ASSERT_TRUE(until([&] { return !visibleWindows().contains(*saveDialog); }, stepMs));
    const struct {
        const char* saved;
        const char* work;
        std::uint32_t index;
        int width, height;
    } files[] = {{"Ride1.avi", "VideoOne.avi", 0, 1280, 720}, {"Ride2.avi", "VideoTwo.avi", 1, 640, 480}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.saved);
        EXPECT_EQ(bytesAt(sessionFolder() + f.saved), bytesAt(appData + f.work));
        const Recording v = readRecording((sessionFolder() + f.saved).toStdString(), f.index, cv::CAP_FFMPEG);
        EXPECT_EQ(v.width, f.width);
        EXPECT_EQ(v.height, f.height);
        EXPECT_EQ(v.frames, shownCount);
        EXPECT_EQ(v.framesRead, shownCount);
        EXPECT_TRUE(v.indexRight);
        EXPECT_TRUE(v.risingCounts);
    }

    ASSERT_TRUE(clickOn(named("push button", "Snapshot of view one"))) << screen();
    const std::optional<QString> captionDialog = waitForDialog(*mainWindow);
    ASSERT_TRUE(captionDialog) << "no caption dialog";
    typeInto(*captionDialog, {"+ctrl+a", "Knee", "+Return"});
    ASSERT_TRUE(until([&] { return QFile::exists(sessionFolder() + "Knee.png"); }, stepMs)) << log().toStdString();
    ASSERT_TRUE(until([&] { return !visibleWindows().contains(*captionDialog); }, stepMs));
    QImage knee;
    ASSERT_TRUE(until([&] { return knee.load(sessionFolder() + "Knee.png"); }, stepMs));
    const QImage bgr = knee.convertToFormat(QImage::Format_RGB888).rgbSwapped();
    EXPECT_TRUE(quarn::test::redAboveBlueBelow(
        BgrView{bgr.constBits(), bgr.width(), bgr.height(), static_cast<std::size_t>(bgr.bytesPerLine())}));

    // After a restart the saved pair loads and plays to its end.
    quarn::test::XWindows x;
    ASSERT_TRUE(x.ok());
    x.requestClose(static_cast<xcb_window_t>(mainWindow->toULong()));
    ASSERT_TRUE(program.waitForFinished(waitMs)) << program.readAll().constData();
    ASSERT_NO_FATAL_FAILURE(start());
    run = 1;
    mainWindow = openVideoTab();
    ASSERT_TRUE(mainWindow) << screen() << runLog().toStdString();
    ASSERT_TRUE(clickOn(named("push button", "Load"))) << screen();
    std::vector<QRect> chosen;
    ASSERT_TRUE(clickNewRecordButton(chosen)) << "no bike frame\n" << screen();
    ASSERT_TRUE(clickNewRecordButton(chosen)) << "no session\n" << screen();
    const int loggedBeforeLoad = runLog().size();
    ASSERT_TRUE(clickOn([](const Accessible& w) { return w.name == "Ride.avi"; })) << screen();
    ASSERT_TRUE(until(
        [&] {
            const QString played = runLog().mid(loggedBeforeLoad);
            // The last frame read leaves the position at the count.
            const int end = played.lastIndexOf("Playback ended at frame " + QString::number(shownCount));
            return end >= 0 && played.indexOf("Changed state to:  0", end) >= 0;
        },
        4 * stepMs))
        << runLog().mid(loggedBeforeLoad).toStdString();
    EXPECT_TRUE(runLog().mid(loggedBeforeLoad).contains("Loaded two videos, setting loadedVideo dual to TRUE"));
    // The pair on screen is a saved one: there is nothing to save, and Save is heard as it reads.
    const std::optional<Accessible> save = reader->find(named("push button", "Saved"));
    ASSERT_TRUE(save) << screen();
    EXPECT_FALSE(save->enabled);

    // Closing the program while it streams ends it.
    ASSERT_TRUE(stream()) << screen();
    x.requestClose(static_cast<xcb_window_t>(mainWindow->toULong()));
    EXPECT_TRUE(program.waitForFinished(waitMs)) << runLog().right(4000).toStdString();
}

}  // namespace
