// Every report template of both families filled by its page writer over one
// session, and converted by the real wkhtmltopdf with the pipeline's arguments at
// both page sizes: no code left unanswered, nothing blocked or missing, the
// designed number of pages, typed markup shown as text. The first pages of the
// cover, a road bike page and the bilateral page are kept as pictures for the
// README's tour (in QUARN_TOUR_FOLDER when it is set).

#include "assessment/assessment_activity_data.h"
#include "assessment/page_description.h"
#include "assessment/pelk_assessment.h"
#include "core/records/activity_kro_data.h"
#include "core/records/session_measurement.h"
#include "digitizing/bike_geometry.h"
#include "digitizing/bike_measurement_table.h"
#include "reports/motion_pair.h"
#include "reports/pdf_converter.h"
#include "reports/reporter_assessment.h"
#include "reports/reporter_bilateral.h"
#include "reports/reporter_cover.h"
#include "reports/reporter_kro.h"
#include "reports/reporter_pelk_assessment.h"
#include "reports/reporter_snapshot.h"
#include "tests/digitizing/synthetic_bike.h"
#include "tests/motion/synthetic_ride.h"
#include "tests/reports/report_templates.h"
#include "tests/reports/writers_fixture.h"
#include "tests/support/outside_programs.h"
#include "video/snapshot.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <memory>
#include <vector>

namespace quarn {
namespace {

using test::PageWriter;
using test::TemplatePage;

// Goes through UTF-8 bytes, so non-ASCII characters in a Qt path reach the writers' path type
// unchanged.
KZ::path_parts partsOf(const QString& path) {
    return KZ::path_parts(KZ::string8(path.toUtf8().constData()));
}

// What pdftotext shows of a writer's text: its markup gone, its entities read.
QString shownText(QString html) {
    // Each tag becomes a space rather than nothing, so words from neighbouring cells stay apart.
    // The tags go before any entity is decoded, so decoded markup such as "<i>" stays in the
    // result as text, just as the page shows it.
    html.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    html.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    // "&amp;" is decoded last so that a typed "&lt;", stored as "&amp;lt;", comes back as "&lt;"
    // and not as "<". Example: "&lt;i&gt;x&lt;/i&gt; &amp; &quot;y&quot;" becomes "<i>x</i> &
    // "y"".
    html.replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    // simplified() folds whitespace runs the same way the tests fold the PDF text, so spacing
    // differences don't break contains().
    return html.simplified();
}

struct Conversion {
    // Stays -1 when the run times out or does not exit normally, so the exit-code check fails in
    // both cases.
    int exitCode = -1;
    QString log;
};

// The converter run as the pipeline runs it, its exit code and log kept.
Conversion convert(const PdfPage& page) {
    // The program, arguments and extra environment come from the same converter class the pipeline
    // uses, so the test runs the exact command of a real report.
    const ProgramCommand command = WkhtmltopdfConverter().command(page);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Each entry has the form "NAME=value". section(…, 1) keeps everything after the first '=', so
    // a value that itself holds '=' survives.
    for (const QString& entry : command.environment)
        environment.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(environment);
    // Merging stderr into stdout puts the converter's warnings into the log that the tests search
    // for "Blocked access", "Failed to load" and "Error".
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(command.program, command.arguments);
    Conversion run;
    // Waits up to 60 seconds. On timeout the result is returned with an empty log and exitCode -1.
    if (!process.waitForFinished(60000)) return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.log = QString::fromUtf8(process.readAll());
    return run;
}

// The tour picture of a page, or empty for a page the tour does not show.
QString tourPicture(const TemplatePage& page) {
    // Only the three named pages of the Legacy_Reports family have tour pictures. The name has no
    // extension because pdftoppm adds ".png" itself when given -singlefile.
    if (QString::fromLatin1(page.family) != QStringLiteral("Legacy_Reports")) return {};
    const QString file = QString::fromLatin1(page.file);
    if (file == QStringLiteral("cover_page.html")) return QStringLiteral("tour-report-cover");
    if (file == QStringLiteral("report_bike_t_road.html")) return QStringLiteral("tour-report-bike");
    if (file == QStringLiteral("report_fit_bilateral.html")) return QStringLiteral("tour-report-bilateral");
    return {};
}

// The writers over the bike geometry maker, with the staged resources as the
// program's resource folder.
class BikeGeometryWritersTest : public test::WritersTest {
protected:
    void SetUp() override {
        WritersTest::SetUp();
        // The offscreen platform lets Qt's GUI classes run without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        installBikeGeometryMaker();
        // Code 16 answers the staged resources folder, which serves as the program's resource
        // folder. Every other code keeps the fixture's "program N" text.
        programText = [](int code) {
            return code == 16 ? test::stagedResourcesFolder() : QStringLiteral("program %1").arg(code);
        };
    }
    void TearDown() override {
        // Clearing the maker after each test keeps the installed one from carrying into later
        // tests.
        setBikeGeometryMaker({});
        WritersTest::TearDown();
    }
};

class TemplateFillTest : public BikeGeometryWritersTest, public ::testing::WithParamInterface<TemplatePage> {
protected:
    void SetUp() override {
        BikeGeometryWritersTest::SetUp();
        // Markup goes into every typed field so that each page has to escape it. Last names are
        // then given plain texts.
        typeEverywhere(test::typedMarkup);
        client.lastName = QStringLiteral("Lee");
        client.injuries = test::typedMarkup;
        session.operatorLastName = QStringLiteral("Fitter");
        // site::instance() is shared by all tests, so the logo path is saved here and put back in
        // TearDown.
        savedLogo = site::instance().shopLogoPath;
        // The logo's file name contains a space. The same path is later listed in readablePaths so
        // that the converter may load it.
        logo = appData + QStringLiteral("shop logo.gif");
        ASSERT_TRUE(QFile::copy(test::stagedResourcesFolder() + QStringLiteral("shop-logo-default.gif"), logo));
        site::instance().shopLogoPath = logo;
    }
    void TearDown() override {
        site::instance().shopLogoPath = savedLogo;
        BikeGeometryWritersTest::TearDown();
    }

    // A capture of one side, stored in the session as the dialog finds it.
    std::unique_ptr<Motion> storedPose(const char* name, bool fromRight) {
        // Builds a synthetic ride seen from the requested side, detects its side, and marks it
        // with typed notes and a side-specific watts text: 210 for the right, 180 for the left.
        test::RideConstruction ride;
        ride.seenFromRight = fromRight;
        std::unique_ptr<Motion> pose = test::syntheticRide(ride);
        test::detectSide(*pose);
        pose->notes = test::typedMarkup;
        pose->watts = fromRight ? QStringLiteral("210") : QStringLiteral("180");
        // The pose is written to "<name>.pose" in the scratch folder. The writer reads stored
        // captures, so the write must succeed.
        pose->set_file_name(KZ::string8(path(std::string(name) + ".pose")));
        EXPECT_TRUE(pose->write_file().is_okay());
        return pose;
    }

    // A snapshot of the session, read back as the dialog reads it.
    Snapshot storedSnapshot(const QString& caption, Qt::GlobalColor colour) {
        // Like the snapshot fixture's helper: a solid 1280x720 picture saved as "<caption>.png"
        // and read back through Snapshot::read.
        const QString folder = QString::fromStdString(scratch().string());
        QImage picture(1280, 720, QImage::Format_RGB32);
        picture.fill(colour);
        EXPECT_TRUE(picture.save(folder + QLatin1Char('/') + caption + QStringLiteral(".png"), "PNG"));
        Snapshot snapshot;
        EXPECT_TRUE(snapshot.read(folder, caption + QStringLiteral(".png")));
        return snapshot;
    }

    struct Filled {
        // Texts are compared later through shownText, against the converted PDF's text.
        QStringList samples;   // the writer's texts of some codes, to look for in the page
        QStringList pictures;  // the pictures the writer made for the page
    };

    // Fills the template with its writer into `html`.
    Filled fill(const TemplatePage& page, const QString& html, const QString& templatePath) {
        const KZ::path_parts input = partsOf(templatePath);
        const KZ::path_parts output = partsOf(html);
        Filled filled;
        // Writes the page to `output` first and only then asks for the texts of the sample and
        // picture codes. Each writer object lives only inside its case, so every answer has to be
        // collected before the case ends.
        auto run = [&](reporter& writer, std::initializer_list<int> samples, std::initializer_list<int> pictures) {
            EXPECT_TRUE(writer.createReport(output).ok());
            for (int code : samples) filled.samples << writer.textOfParam(code);
            for (int code : pictures) filled.pictures << writer.textOfParam(code);
        };
        switch (page.writer) {
            case PageWriter::Cover: {
                reporter_cover writer(records(), input);
                run(writer, {101, 309, 400, 70070}, {});
                break;
            }
            case PageWriter::Kro: {
                // The frame class comes from the template's file name: "_tt" gives 1, "_mtn" gives
                // 2, anything else 0. For example, "report_bike_t_tt.html" gives 1 and
                // "report_bike_t_road.html" gives 0.
                frame.setFrameClass(QString::fromLatin1(page.file).contains(QStringLiteral("_tt"))    ? 1
                                    : QString::fromLatin1(page.file).contains(QStringLiteral("_mtn")) ? 2
                                                                                                      : 0);
                ActivityKroData kro(&frame);
                kro.title = test::typedMarkup;
                kro.notes = test::typedMarkup;
                // Points traced from a synthetic bike under an identity transform. The geometry is
                // derived from them before the writer reads the record.
                kro.bikePoints = test::SyntheticBike(XYZ::rigidTransform{}).tracedPoints();
                kro.geometry().DeriveGeometryFromData(kro.bikePoints);
                reporter_kro writer(records(), &kro, input);
                run(writer, {72020, 72040, 70070, 101}, {});
                break;
            }
            case PageWriter::Bilateral: {
                // The left capture is seen from the left (false) and the right one from the right
                // (true). Both carry the typed markup, and so does the pair.
                MotionPair pair(storedPose("left", false), storedPose("right", true), test::typedMarkup);
                reporter_bilateral writer(records(), &pair, input, appData + QStringLiteral("left.png"),
                                          appData + QStringLiteral("right.png"));
                // Asks for code 32341 under both the 100000 and 200000 offsets. Codes 162000 and
                // 262000 answer the two picture paths given to the constructor.
                run(writer, {100000 + 32341, 200000 + 32341, 163001, 101}, {162000, 262000});
                break;
            }
            case PageWriter::LegacyAssessment: {
                AssessmentActivityData record;
                // Reads the staged seed assessment. At least two exercises are needed, because the
                // first and last titles are used as separate samples below.
                record.set_file_name(KZ::string8(
                    (test::stagedSeedFolder() + QStringLiteral("default.assessment")).toUtf8().constData()));
                EXPECT_TRUE(record.read_file().is_okay());
                EXPECT_GE(record.exercises.size(), 2u);
                for (auto& exercise : record.exercises) {
                    // QList::value(1) gives the second option, or a default-constructed value when
                    // an exercise has fewer than two options.
                    exercise->currentAssessment = exercise->options.value(1);
                    exercise->notes = test::typedMarkup;
                }
                record.goals = record.injuries = record.notesMain = test::typedMarkup;
                reporter_assessment writer(records(), &record, input);
                run(writer, {101, 121}, {});
                // Exercise titles come from the seed file and not from a code, so they are added
                // as samples directly.
                filled.samples << record.exercises.front()->title << record.exercises.back()->title;
                break;
            }
            case PageWriter::CurrentAssessment: {
                PelkAssessmentRecord record;
                // Index p walks the record's pages alongside assessmentPages(), and v walks each
                // page's values alongside its description. Choice values get their last option;
                // every other kind gets the typed markup.
                for (std::size_t p = 0; p < record.values.size(); ++p) {
                    const PageDescription& description = *assessmentPages()[p];
                    for (int v = 0; v < record.values[p].size(); ++v) {
                        const PageValue& value = description.values[static_cast<std::size_t>(v)];
                        record.values[p][v] =
                            value.kind == PageValue::Kind::Choice ? value.options.last() : test::typedMarkup;
                    }
                }
                reporter_pelk_assessment writer(records(), &record, input);
                run(writer, {81013, 81014, 81133, 81312}, {});
                break;
            }
            case PageWriter::Snapshot: {
                // Two differently coloured 1280x720 snapshots, so the top and bottom pictures are
                // distinct files.
                const Snapshot top = storedSnapshot(QStringLiteral("Knee over pedal"), Qt::darkCyan);
                const Snapshot bottom = storedSnapshot(QStringLiteral("Cleat position"), Qt::darkYellow);
                reporter_snapshot writer(records(), &top, &bottom, input, appData + QStringLiteral("top.png"),
                                         appData + QStringLiteral("bottom.png"));
                run(writer, {530, 531, 101}, {520, 521});
                break;
            }
        }
        return filled;
    }

    QString savedLogo;
    QString logo;
};

TEST_P(TemplateFillTest, FillsAndConvertsAtBothPageSizes) {
    const TemplatePage& page = GetParam();
    const QString folder = test::stagedTemplateFolder(page.family);
    // The same html and pdf names are reused for every page. Each test writes them fresh, and the
    // PDF is removed before each conversion.
    const QString html = appData + QStringLiteral("report_0.html");
    const Filled made = fill(page, html, folder + QString::fromLatin1(page.file));

    const QString filled = QString::fromUtf8(test::fileBytes(html));
    ASSERT_FALSE(filled.isEmpty());
    // Both spellings are checked, so an unanswered code fails whichever form is used.
    EXPECT_FALSE(filled.contains(QStringLiteral("Unknown Parameter")));
    EXPECT_FALSE(filled.contains(QStringLiteral("Unknown parameter")));
    // Matches a tilde, optional whitespace, an optional minus and a digit, as in "~ -12". Any such
    // text counts as a code that the writer left in the page.
    EXPECT_FALSE(filled.contains(QRegularExpression(QStringLiteral("~\\s*-?[0-9]"))));
    // A raw "<i>" in the HTML means typed markup went into the page unescaped. Escaped, it reads
    // "&lt;i&gt;".
    EXPECT_FALSE(filled.contains(QStringLiteral("<i>")));

    for (PageSize size : {PageSize::A4, PageSize::Letter}) {
        SCOPED_TRACE(size == PageSize::A4 ? "A4" : "Letter");
        PdfPage pdfPage;
        pdfPage.htmlPath = html;
        pdfPage.pdfPath = appData + QStringLiteral("report_0.pdf");
        pdfPage.pageSize = size;
        // Snapshot pages are converted with the converter's own margins.
        pdfPage.margins = page.writer == PageWriter::Snapshot ? PageMargins::Default : PageMargins::Zero;
        // Only the template folder, the staged resources, the logo and the writer's own pictures
        // are listed. A page that loads anything else is caught by the "Blocked access" and
        // "Failed to load" checks on the log.
        pdfPage.readablePaths = QStringList{folder, test::stagedResourcesFolder(), logo} + made.pictures;
        // Removing the PDF from the previous size's run means a conversion that writes nothing
        // cannot pass on an old file.
        QFile::remove(pdfPage.pdfPath);
        const Conversion run = convert(pdfPage);
        EXPECT_EQ(run.exitCode, 0) << run.log.toStdString();
        EXPECT_FALSE(run.log.contains(QStringLiteral("Blocked access"))) << run.log.toStdString();
        EXPECT_FALSE(run.log.contains(QStringLiteral("Failed to load"))) << run.log.toStdString();
        EXPECT_FALSE(run.log.contains(QStringLiteral("Error"))) << run.log.toStdString();
        EXPECT_EQ(test::pdfPageCount(pdfPage.pdfPath), page.pages);
        // pdfinfo's "Page size" line must mention "(A4)" exactly for the A4 run, so a Letter run
        // that comes out as A4 fails too.
        EXPECT_EQ(test::pdfInfo(pdfPage.pdfPath, QStringLiteral("Page size")).contains(QStringLiteral("(A4)")),
                  size == PageSize::A4);

        const QString text = test::pdfText(pdfPage.pdfPath).simplified();
        // Finding the literal "<i>x</i>" in the text shows the typed markup was printed as
        // characters and not rendered as italics.
        EXPECT_TRUE(text.contains(QStringLiteral("<i>x</i>"))) << text.toStdString();
        for (const QString& sample : made.samples) {
            // An empty sample would make contains() pass trivially, because every string contains
            // the empty string.
            EXPECT_FALSE(shownText(sample).isEmpty());
            EXPECT_TRUE(text.contains(shownText(sample))) << shownText(sample).toStdString();
        }
        const QString tour = tourPicture(page);
        // Tour pictures are taken from the A4 run only, so each tour file is written once per
        // test.
        if (size == PageSize::A4 && !tour.isEmpty()) {
            const QString tourFolder = qEnvironmentVariableIsSet("QUARN_TOUR_FOLDER")
                                       ? qEnvironmentVariable("QUARN_TOUR_FOLDER")
                                       : QString::fromStdString(scratch().string());
            // 70 dots per inch, first page only (-f 1 -l 1). -singlefile leaves no page-number
            // suffix, so the file is just the tour name plus ".png".
            const QStringList arguments = {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("70"),
                                           QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                           QStringLiteral("1"), QStringLiteral("-singlefile"), pdfPage.pdfPath,
                                           tourFolder + QLatin1Char('/') + tour};
            EXPECT_EQ(test::runTool(QStringLiteral("pdftoppm"), arguments).exitCode, 0);
        }
    }
}

// A bike page of a traced frame, converted as the report converts it, reads as
// the Show Values screen of the same record: each measurement's name, then its
// value text and unit label.
struct BikeValuesCase {
    const char* file;
    int frameClass;
};

class BikePageValuesTest : public BikeGeometryWritersTest, public ::testing::WithParamInterface<BikeValuesCase> {};

TEST_P(BikePageValuesTest, ShowsTheTextsOfTheShowValuesScreen) {
    // The frame class is set before the record is built, so the table and the writer both see the
    // road or time-trial frame.
    frame.setFrameClass(GetParam().frameClass);
    ActivityKroData kro(&frame);
    kro.bikePoints = test::SyntheticBike(XYZ::rigidTransform{}).tracedPoints();
    // The expected texts come from this table, built over the same record and frame that the
    // writer reads.
    const BikeMeasurementInit table(&kro, &frame);  // what the screen shows, derived as it derives it
    const QString folder = test::stagedTemplateFolder("Legacy_Reports");
    reporter_kro writer(records(), &kro, partsOf(folder + QString::fromLatin1(GetParam().file)));
    // The page keeps PdfPage's default size and margins.
    PdfPage page;
    page.htmlPath = appData + QStringLiteral("report_0.html");
    page.pdfPath = appData + QStringLiteral("report_0.pdf");
    page.readablePaths = QStringList{folder, test::stagedResourcesFolder()};
    ASSERT_TRUE(writer.createReport(partsOf(page.htmlPath)).ok());
    ASSERT_EQ(convert(page).exitCode, 0);

    const QString text = test::pdfText(page.pdfPath).simplified();
    int numbers = 0;
    // Each named measurement must appear as its name, a space and its value text. When the value
    // is not "N/A", a space and its unit label follow.
    for (int i = 0; i < BikeMeasurementInit::measurementCount; ++i) {
        const SessionMeasurement& shown = table.measurement(i);
        if (shown.name.isEmpty()) continue;
        QString expected = shown.name + QLatin1Char(' ') + shown.valueText();
        if (shown.valueText() != QStringLiteral("N/A")) {
            expected += QLatin1Char(' ') + unitLabel(shown.unitType());
            ++numbers;
        }
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    }
    // At least 11 measurements must show real values, so a page that shows "N/A" almost everywhere
    // still fails.
    EXPECT_GE(numbers, 11);
}

// One case per frame class: the road page with class 0 and the time-trial page with class 1.
INSTANTIATE_TEST_SUITE_P(Frames, BikePageValuesTest,
                         ::testing::Values(BikeValuesCase{"report_bike_t_road.html", 0},
                                           BikeValuesCase{"report_bike_t_tt.html", 1}));

// One test per template page. Each is named by templateName, so a failure names its page.
INSTANTIATE_TEST_SUITE_P(Seed, TemplateFillTest, ::testing::ValuesIn(test::templatePages),
                         [](const ::testing::TestParamInfo<TemplatePage>& info) {
                             return test::templateName(info.param);
                         });

}  // namespace
}  // namespace quarn
