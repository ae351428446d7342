// A fitter makes a report of a whole session on its report tab: the session
// holds a Kro record, a capture from each side, a legacy assessment and two
// snapshots. A bilateral page and a snapshot page are added through their
// dialogs, the Kro row and both definitions are ticked, and the report goes to
// the file typed into the save dialog. The PDF is read back with the poppler
// tools. Then, with no converter to be found, the same report fails and the
// PDF stays as it was; so does it under a file-size limit, which the program
// lives through.

#include "assessment/assessment_activity_data.h"
#include "assessment/assessment_exercise_data.h"
#include "core/records/activity_kro_data.h"
#include "core/records/bike_frame.h"
#include "core/records/record_io.h"
#include "core/records/user_client.h"
#include "core/records/user_operator.h"
#include "motion/knee_tracing_image.h"
#include "tests/e2e/reader_program_fixture.h"
#include "tests/motion/synthetic_ride.h"
#include "tests/support/outside_programs.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>

#include <sys/resource.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <vector>

namespace {

using quarn::test::Accessible;
using quarn::test::named;
using quarn::test::typeInto;
using quarn::test::until;

class ReportProgramTest : public quarn::test::ReaderProgramTest {
protected:
    void SetUp() override {
        ReaderProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        setProgramVariable("QUARN_SERIAL_PORTS", QString());  // no tracker: the report needs none
    }

    // The records the report is made of, written into the session folder the
    // program made: what the report must show is kept for the checks.
    void writeSessionRecords(const QString& folder) {
        quarn::UserClient client;
        quarn::BikeFrame frame(&client);
        frame.setFrameClass(0);  // the road bike the home screen made
        quarn::ActivityKroData kro(&frame);
        kro.title = kroTitle;
        kro.set_file_name(quarn::toString8(folder + "Road setup.kro"));
        ASSERT_TRUE(kro.write_file().is_okay());

        // The seeded template with its first exercise evaluated.
        quarn::AssessmentActivityData assessment;
        assessment.set_file_name(quarn::toString8(appData + "default.assessment"));
        ASSERT_TRUE(assessment.read_file().is_okay());
        ASSERT_FALSE(assessment.exercises.empty());
        exercise = assessment.exercises[0]->title;
        ASSERT_FALSE(assessment.exercises[0]->options.isEmpty());
        assessment.exercises[0]->currentAssessment = assessment.exercises[0]->options.first();
        assessment.goals = goals;
        assessment.set_file_name(quarn::toString8(folder + "info.assessment"));
        ASSERT_TRUE(assessment.write_file().is_okay());

        for (const bool right : {false, true}) {
            quarn::test::RideConstruction construction;
            construction.seconds = 6.0;
            construction.seenFromRight = right;
            auto ride = quarn::test::syntheticRide(construction);
            quarn::test::detectSide(*ride);  // as the capture leaves it
            ride->title = right ? QStringLiteral("Ride (Right)") : QStringLiteral("Ride (Left)");
            ride->set_file_name(quarn::toString8(folder + ride->title + ".pose"));
            ASSERT_TRUE(ride->write_file().is_okay());
            std::vector<XYZ::vector3> knee;
            for (int i = 0; i < ride->frameCount(); ++i) {
                if (ride->frameAt(i).seen(quarn::marker::knee))
                    knee.push_back(ride->frameAt(i).position(quarn::marker::knee));
            }
            kneeTracingSizes.push_back(quarn::renderKneeTracingImage(std::move(knee)).size());
        }

        // Two pictures of different shapes: each is 640 wide in the report.
        QImage knee(1280, 720, QImage::Format_RGB32);
        knee.fill(Qt::darkCyan);
        ASSERT_TRUE(knee.save(folder + "Knee Front.png", "PNG"));
        QImage hip(1024, 768, QImage::Format_RGB32);
        hip.fill(Qt::darkRed);
        ASSERT_TRUE(hip.save(folder + "Hip Side.png", "PNG"));
    }

    // The first window on show that is not among `known`, once one shows.
    std::optional<QString> waitForNewWindow(const QStringList& known) {
        QString found;
        until(
            [&] {
                for (const QString& shown : visibleWindows()) {
                    if (!known.contains(shown)) found = shown;
                }
                return !found.isEmpty();
            },
            stepMs);
        if (found.isEmpty()) return std::nullopt;
        return found;
    }

    // Clicks the last widget on show of this role and name (the one in the
    // window that opened last); whether there was one.
    bool clickLast(const QString& role, const QString& name) {
        std::optional<Accessible> last;
        until(
            [&] {
                for (const Accessible& w : reader->read()) {
                    if (w.role == role && w.name == name && w.enabled) last = w;
                }
                return last.has_value();
            },
            stepMs);
        if (last) quarn::test::click(*last);
        return last.has_value();
    }

    // Ticks the check box named `name`, once it shows.
    bool tick(const QString& name) { return clickOn(named("check box", name)); }

    // Presses "Create Report" and types `pdf` into the save dialog that asks
    // where the report goes, agreeing to replace a file already there.
    bool createReport(const QString& pdf) {
        if (!clickOn(named("push button", "Create Report"))) return false;
        const std::optional<QString> where = waitForWindow({"--name", "Where would you like to save the report"});
        if (!where) return false;
        typeInto(*where, {"+ctrl+a", pdf, "+Return"});
        if (QFile::exists(pdf) &&
            !(reader->waitFor([](const Accessible& w) { return w.name.contains("already exists"); }, stepMs) &&
              clickOn(named("push button", "Yes")))) {
            return false;
        }
        return until([&] { return !visibleWindows().contains(*where); }, stepMs);
    }

    // The client, its bike frame and the session on the home screen, then the
    // report tab.
    bool openReportTab() {
        if (!clickOn(named("list item", "Smith, Ann"))) return false;
        std::vector<QRect> chosen;
        return clickNewRecordButton(chosen) && clickNewRecordButton(chosen) && clickOn(named("page tab", "Report"));
    }

    const QString kroTitle = QStringLiteral("Road Setup");
    const QString goals = QStringLiteral("Ride the Alps");
    QString exercise;
    std::vector<QSize> kneeTracingSizes;
};

TEST_F(ReportProgramTest, AFullReportIsMadeAndAMissingConverterLeavesItAsItWas) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(setAdministratorPassword());
    std::optional<QString> mainWindow = logInAlone();
    ASSERT_TRUE(mainWindow) << program.readAll().constData() << log().toStdString();

    const QString client = QStringLiteral("ann@example.com/");
    const QString bikeFrame = client + "Alpha_Beta_" + QString::number(QDate::currentDate().year()) + "_56_Road/";
    const QString session = dataRoot() + bikeFrame + "Report fit/";
    ASSERT_TRUE(createRecord(*mainWindow, "New Client", {"Ann", "+Tab", "Smith", "+Tab", "+Tab", "ann@example.com"},
                             client + "info.client"))
        << screen();
    ASSERT_TRUE(createRecord(*mainWindow, "New Bike Frame",
                             {"+Tab", "+Tab", "Alpha", "+Tab", "Beta", "+Tab", "+Tab", "56"}, bikeFrame + "info.bike"))
        << screen();
    ASSERT_TRUE(createRecord(*mainWindow, "New Session", {"Report fit"}, bikeFrame + "Report fit/info.session"))
        << screen();
    ASSERT_NO_FATAL_FAILURE(writeSessionRecords(session));

    // The report tab reads the session's Kro records as it opens.
    ASSERT_TRUE(clickOn(named("page tab", "Report"))) << screen();
    ASSERT_TRUE(tick(kroTitle)) << screen();
    ASSERT_TRUE(tick("Kro Measurement Definitions")) << screen();
    ASSERT_TRUE(tick("Pose Measurement Definitions")) << screen();

    // A bilateral page of both rides, titled through the title dialog.
    ASSERT_TRUE(clickOn(named("push button", "Add Bilateral Report"))) << screen();
    const std::optional<QString> poses = waitForNewWindow({*mainWindow});
    ASSERT_TRUE(poses) << screen();
    ASSERT_TRUE(clickOn(named("check box", "Ride (Left)"))) << screen() << log().toStdString();
    ASSERT_TRUE(clickOn(named("check box", "Ride (Right)"))) << screen();
    ASSERT_TRUE(clickLast("push button", "Save")) << screen();
    const std::optional<QString> title = waitForNewWindow({*mainWindow, *poses});
    ASSERT_TRUE(title) << screen();
    typeInto(*title, {"+ctrl+a", "Both Sides", "+Return"});
    ASSERT_TRUE(until([&] { return visibleWindows() == QStringList{*mainWindow}; }, stepMs)) << screen();
    ASSERT_TRUE(reader->waitFor(named("check box", "Both Sides"), stepMs)) << screen();

    // A snapshot page: "Knee Front" on top, "Hip Side" below; the captions are its title.
    ASSERT_TRUE(clickOn(named("push button", "Add Snapshot Report"))) << screen();
    ASSERT_TRUE(waitForNewWindow({*mainWindow})) << screen();
    ASSERT_TRUE(clickOn(named("check box", "Knee Front"))) << screen();
    ASSERT_TRUE(clickLast("check box", "Hip Side")) << screen();
    ASSERT_TRUE(clickLast("push button", "Save")) << screen();
    ASSERT_TRUE(until([&] { return visibleWindows() == QStringList{*mainWindow}; }, stepMs)) << screen();
    ASSERT_TRUE(reader->waitFor(named("check box", "Knee Front & Hip Side"), stepMs)) << screen();

    const QString pdf = QString::fromStdString(scratch().string()) + "/reports/Ann Smith.pdf";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(scratch().string()) + "/reports"));
    ASSERT_TRUE(createReport(pdf)) << screen();
    // The progress window shows each step and goes once the file is written.
    ASSERT_TRUE(until([&] { return QFile::exists(pdf) && visibleWindows() == QStringList{*mainWindow}; }, 300000))
        << screen() << log().toStdString();

    // The designed pages: the cover, the assessment, the Kro record and the
    // bilateral poses (two pages each: a new page in their templates) and the
    // snapshots, then both definition documents as they are.
    const int designed[] = {1, 1, 2, 2, 1};
    int pages = 0;
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(quarn::test::pdfPageCount(appData + QStringLiteral("report_%1.pdf").arg(n)), designed[n])
            << "report page " << n;
        pages += designed[n];
    }
    EXPECT_FALSE(QFile::exists(appData + "report_5.pdf"));
    quarn::UserOperator fitter;
    fitter.set_file_name(quarn::toString8(appData + "0.operator"));
    ASSERT_TRUE(fitter.read_file().is_okay());
    for (const char* definition : {"/Bike-Measurement-Definitions_V7.pdf", "/Cyclist-Measurement-Definitions_V7.pdf"}) {
        const int definitionPages = quarn::test::pdfPageCount(fitter.reportTemplateLocation + definition);
        EXPECT_GT(definitionPages, 0) << fitter.reportTemplateLocation.toStdString() << definition;
        pages += definitionPages;
    }
    EXPECT_EQ(quarn::test::pdfPageCount(pdf), pages);
    std::cout << "Report pages: " << pages << std::endl;
    const QString sizes = QString::fromUtf8(
        quarn::test::runTool(QStringLiteral("pdfinfo"), {"-f", "1", "-l", QString::number(pages), pdf}).output);
    EXPECT_EQ(sizes.count(QRegularExpression(QStringLiteral("Page +\\d+ size: .*\\(A4\\)"))), pages)
        << sizes.toStdString();

    const QString text = quarn::test::pdfText(pdf);
    for (const QString& shown :
         {QStringLiteral("Ann Smith"), kroTitle, QStringLiteral("Both Sides"), QStringLiteral("Knee Front"),
          QStringLiteral("Hip Side"), goals, exercise, QStringLiteral("Bike Measurement Definitions"),
          QStringLiteral("Cyclist Measurement Definitions")}) {
        EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << " not in\n" << text.toStdString();
    }

    // Both snapshots, 640 wide, and both knee tracings among the pictures.
    const QString pictures =
        QString::fromUtf8(quarn::test::runTool(QStringLiteral("pdfimages"), {"-list", pdf}).output);
    std::vector<QSize> wanted{QSize(640, 360), QSize(640, 480)};
    wanted.insert(wanted.end(), kneeTracingSizes.begin(), kneeTracingSizes.end());
    for (const QSize& size : wanted) {
        const QRegularExpression row(QStringLiteral("\\s%1\\s+%2\\s").arg(size.width()).arg(size.height()));
        EXPECT_GE(pictures.count(row), std::count(wanted.begin(), wanted.end(), size))
            << size.width() << "x" << size.height() << " not in\n"
            << pictures.toStdString();
    }

    // Without a converter (none on the path, no Scripts folder) the same report
    // fails and the file stays as it was.
    const QByteArray made = quarn::test::fileBytes(pdf);
    ASSERT_FALSE(QDir(appData + "Scripts").exists());
    quarn::test::XWindows x;
    ASSERT_TRUE(x.ok());
    x.requestClose(static_cast<xcb_window_t>(mainWindow->toULong()));
    ASSERT_TRUE(program.waitForFinished(waitMs)) << program.readAll().constData();
    const QString emptyBin = QString::fromStdString(scratch().string()) + "/bin";
    ASSERT_TRUE(QDir().mkpath(emptyBin));
    setProgramVariable("PATH", emptyBin);
    ASSERT_NO_FATAL_FAILURE(start());
    mainWindow = logInAlone();
    ASSERT_TRUE(mainWindow) << log().toStdString();
    ASSERT_TRUE(openReportTab()) << screen();
    ASSERT_TRUE(tick(kroTitle)) << screen();
    ASSERT_TRUE(createReport(pdf)) << screen();
    const std::optional<Accessible> failed =
        reader->waitFor([](const Accessible& w) { return w.name.contains("The report could not be made"); }, 120000);
    ASSERT_TRUE(failed) << screen() << log().toStdString();
    // The box names the first page and why it failed.
    EXPECT_TRUE(failed->name.contains("Cover page") && failed->name.contains("wkhtmltopdf"))
        << failed->name.toStdString();
    const std::optional<QString> box = waitForWindow({"--name", "^Report failed$"});
    ASSERT_TRUE(box) << screen();
    EXPECT_EQ(quarn::test::fileBytes(pdf), made);

    // With the converter back but a file-size limit smaller than a page, the
    // report fails on the refused write; the file stays as it was and the
    // program runs on.
    typeInto(*box, {"+Return"});
    ASSERT_TRUE(until([&] { return visibleWindows() == QStringList{*mainWindow}; }, stepMs)) << screen();
    ASSERT_TRUE(QDir().mkpath(appData + "Scripts/wkhtmltopdf"));
    ASSERT_TRUE(
        QFile::link(QStandardPaths::findExecutable("wkhtmltopdf"), appData + "Scripts/wkhtmltopdf/wkhtmltopdf"));
    const rlimit limit{1024, 1024};
    ASSERT_EQ(::prlimit(static_cast<pid_t>(program.processId()), RLIMIT_FSIZE, &limit, nullptr), 0);
    ASSERT_TRUE(createReport(pdf)) << screen();
    const std::optional<Accessible> refused =
        reader->waitFor([](const Accessible& w) { return w.name.contains("The report could not be made"); }, 120000);
    ASSERT_TRUE(refused) << screen() << log().toStdString();
    EXPECT_TRUE(refused->name.contains("File too large")) << refused->name.toStdString();
    EXPECT_TRUE(running());
    EXPECT_EQ(quarn::test::fileBytes(pdf), made);
    EXPECT_EQ(QDir(QFileInfo(pdf).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{"Ann Smith.pdf"});
}

}  // namespace
