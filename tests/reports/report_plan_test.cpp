// The pages a report is made of: templates by bike frame class, page size and
// assessment family, the assessment file found as the session tabs find it, and
// pages that fail instead of printing something wrong.
#include "reports/report_plan.h"

#include "assessment/assessment_activity_data.h"
#include "assessment/pelk_assessment.h"
#include "core/records/activity_kro_data.h"
#include "core/records/record_io.h"
#include "reports/report_programs.h"
#include "reports/snapshot_pair.h"
#include "tests/reports/writers_fixture.h"
#include "tests/support/outside_programs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <string>

namespace quarn {
namespace {

// Fixture on WritersTest whose settings point into the scratch folder. Each test fills `contents`,
// sometimes adjusts `settings`, then calls planReport and checks the pages, or runs a page's fill
// to see what it writes or why it fails.
class ReportPlanTest : public test::WritersTest {
protected:
    // Only the template and session folders are created. The resources folder and the logo are
    // never made, so the readable-path checks below compare path strings, not files on disk.
    void SetUp() override {
        WritersTest::SetUp();
        settings.templateFolder = folder("templates/English_USA");
        settings.pageSize = QStringLiteral("A4");
        settings.sessionFolder = folder("session");
        // The trailing slash is kept as given, because the later checks use QStringList::contains,
        // which matches only the exact string.
        settings.resourcesFolder = folder("resources/");
        settings.siteLogo = folder("logo.png");
        settings.records = records();
        QDir().mkpath(settings.templateFolder);
        QDir().mkpath(settings.sessionFolder);
    }

    QString folder(const QString& name) const { return QString::fromStdString(scratch().string()) + "/" + name; }
    // Parent folders are made first so any nested name can be stored. A failed ASSERT here returns
    // only from this helper, so the calling test goes on.
    void store(const QString& file, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
        out.write(bytes);
    }
    // Stores the template file `name` (none when the name is empty).
    void storeTemplate(const QString& name, const QByteArray& body) const {
        // An empty name means the case expects no template. Nothing is written, and the planned
        // page must then fail or be left out.
        if (name.isEmpty()) return;
        store(settings.templateFolder + "/" + name, "<html><body>" + body + "</body></html>\n");
    }
    // Keeps only the file names, so the comparisons do not depend on where the scratch folder is.
    static QStringList templateNames(const ReportPlan& plan) {
        QStringList names;
        for (const ReportPage& page : plan.pages) names << QFileInfo(page.templatePath).fileName();
        return names;
    }

    ReportSettings settings;
    ReportContents contents;
};

// One frame class and the template its Kro page should use.
struct KroCase {
    int frameClass;
    const char* templateName;  // empty: the page fails
};

void PrintTo(const KroCase& c, std::ostream* out) {
    *out << "class " << c.frameClass;
}

class KroTemplates : public ReportPlanTest, public ::testing::WithParamInterface<KroCase> {};

TEST_P(KroTemplates, FollowTheBikeFrameClass) {
    const KroCase& c = GetParam();
    // Set before planReport, because the plan picks the Kro template from this value.
    settings.frameClass = c.frameClass;
    ActivityKroData kro(&frame);
    kro.title = QStringLiteral("Setup");
    kro.set_file_name(toString8(folder("session/Setup.kro")));
    // The record goes to disk because the Kro page reads its file again when it is filled, not
    // when it is planned.
    ASSERT_TRUE(kro.write_file().is_okay());
    storeTemplate(QString::fromUtf8(c.templateName), "~73000;");
    // With no assessment ticked, the plan holds just the cover at index 0 and this Kro page at
    // index 1, hence the two pages checked below.
    contents.assessment = false;
    contents.kros = {&kro};

    const ReportPlan plan = planReport(contents, settings);

    ASSERT_EQ(plan.pages.size(), 2u);
    const ReportPage& page = plan.pages[1];
    EXPECT_EQ(page.step, ReportStep::Kro);
    EXPECT_TRUE(page.name.contains("Setup"));
    // fill returns an empty string on success and a reason otherwise, so one call serves both
    // branches.
    const QString failure = page.fill(folder("report_1.html"));
    // Classes 4 and -1 have no template. Their page is still planned, but filling it fails and
    // says there is no class.
    if (*c.templateName == '\0') {
        EXPECT_TRUE(failure.contains("no class")) << failure.toStdString();
    } else {
        EXPECT_EQ(QFileInfo(page.templatePath).fileName(), QString::fromUtf8(c.templateName));
        EXPECT_EQ(failure, QString());
        EXPECT_TRUE(test::fileBytes(folder("report_1.html")).contains("Setup"));
    }
}

// Classes 1 and 3 share the tt template. Cases are named by index rather than by class, because
// "-1" would give a test name that gtest does not accept.
INSTANTIATE_TEST_SUITE_P(Classes, KroTemplates,
                         ::testing::Values(KroCase{0, "report_bike_t_road.html"}, KroCase{1, "report_bike_t_tt.html"},
                                           KroCase{2, "report_bike_t_mtn.html"}, KroCase{3, "report_bike_t_tt.html"},
                                           KroCase{4, ""}, KroCase{-1, ""}),
                         [](const ::testing::TestParamInfo<KroCase>& info) {
                             return "Class" + std::to_string(info.index);
                         });

struct AssessmentCase {
    const char* name;
    const char* legacyFile;  // the legacy file's name in the session folder; null: none
    bool current;            // "pelk.assessment" is there
    bool tarvelFitter;
    const char* pageSize;
    const char* templateName;  // the assessment page's; empty: no page
    const char* question;      // part of the question asked instead of a report
};

void PrintTo(const AssessmentCase& c, std::ostream* out) {
    *out << c.name;
}

class AssessmentPages : public ReportPlanTest, public ::testing::WithParamInterface<AssessmentCase> {};

// Writes the legacy file, the current file, both or neither into the session folder. It sets the
// fitter's family and the paper, then checks which assessment template the plan picks or which
// question it asks instead.
TEST_P(AssessmentPages, FollowTheFileAndTheFittersFamily) {
    const AssessmentCase& c = GetParam();
    // Only the legacy record carries the goals text, so only legacy cases can check that the
    // filled page shows it.
    if (c.legacyFile != nullptr) {
        AssessmentActivityData legacy;
        legacy.goals = QStringLiteral("Ride the Alps");
        legacy.set_file_name(toString8(settings.sessionFolder + "/" + c.legacyFile));
        ASSERT_TRUE(legacy.write_file().is_okay());
    }
    if (c.current) {
        PelkAssessmentRecord current;
        current.set_file_name(toString8(settings.sessionFolder + "/pelk.assessment"));
        ASSERT_TRUE(current.write_file().is_okay());
    }
    settings.tarvelFitter = c.tarvelFitter;
    settings.pageSize = QString::fromUtf8(c.pageSize);
    storeTemplate(QString::fromUtf8(c.templateName), "Goals: ~121;");

    const ReportPlan plan = planReport(contents, settings);

    // When the case expects no question this check passes for any text, because every string
    // contains the empty one.
    EXPECT_TRUE(plan.incompatibleAssessment.contains(QString::fromUtf8(c.question)))
        << plan.incompatibleAssessment.toStdString();
    // A question replaces the whole report: not even the cover page is planned.
    if (*c.question != '\0') {
        EXPECT_TRUE(plan.pages.empty());
        return;
    }
    if (*c.templateName == '\0') {
        EXPECT_EQ(templateNames(plan), QStringList{"cover_page.html"});
        return;
    }
    ASSERT_EQ(templateNames(plan), (QStringList{"cover_page.html", QString::fromUtf8(c.templateName)}));
    // Filling succeeds, which shows the assessment file is found the same way the plan found it.
    EXPECT_EQ(plan.pages[1].fill(folder("report_1.html")), QString());
    if (c.legacyFile != nullptr) {
        EXPECT_TRUE(test::fileBytes(folder("report_1.html")).contains("Ride the Alps"));
    }
}

// BothTheLegacyWins shows the legacy file is chosen when both files exist. LegacyNamedInCapitals
// shows the name is matched without regard to case. For the current family only "Letter" picks the
// letter template, and "letter" gets the A4 one. The two mismatched fitter cases get a question
// and no pages.
INSTANTIATE_TEST_SUITE_P(
    Families, AssessmentPages,
    ::testing::Values(
        AssessmentCase{"Legacy", "info.assessment", false, false, "A4", "report_assessment_t.html", ""},
        AssessmentCase{"BothTheLegacyWins", "info.assessment", true, false, "A4", "report_assessment_t.html", ""},
        AssessmentCase{"LegacyNamedInCapitals", "INFO.Assessment", false, false, "A4", "report_assessment_t.html", ""},
        AssessmentCase{"CurrentLetter", nullptr, true, true, "Letter", "report_assessment_letter_t.html", ""},
        AssessmentCase{"CurrentLowerCaseLetter", nullptr, true, true, "letter", "report_assessment_a4_t.html", ""},
        AssessmentCase{"CurrentA4", nullptr, true, true, "A4", "report_assessment_a4_t.html", ""},
        AssessmentCase{"LegacyForATarvelFitter", "info.assessment", false, true, "A4", "",
                       "You have selected the Tarvel option in your fitter profile"},
        AssessmentCase{"CurrentForALegacyFitter", nullptr, true, false, "A4", "",
                       "You have not selected the Tarvel option in your fitter profile"}),
    [](const ::testing::TestParamInfo<AssessmentCase>& info) { return std::string(info.param.name); });

// The page is planned even though no assessment exists. It fails only when filled, with this exact
// message, and sessionHasAssessment agrees that the empty session holds none.
TEST_F(ReportPlanTest, ATickedAssessmentWithNoneSavedFailsItsPageSayingSo) {
    contents.assessment = true;

    const ReportPlan plan = planReport(contents, settings);

    ASSERT_EQ(plan.pages.size(), 2u);
    EXPECT_EQ(plan.pages[1].step, ReportStep::Assessment);
    EXPECT_EQ(plan.pages[1].fill(folder("report_1.html")), QStringLiteral("No assessment is saved in this session."));
    EXPECT_FALSE(sessionHasAssessment(settings.sessionFolder));
}

// The file ends mid-element, so the plan still includes the page. The failure shows up at fill
// time and names the file.
TEST_F(ReportPlanTest, AnAssessmentFileThatDoesNotReadFailsItsPage) {
    store(settings.sessionFolder + "/info.assessment", "<assessment><notes>cut off");
    storeTemplate("report_assessment_t.html", "~121;");

    const ReportPlan plan = planReport(contents, settings);

    ASSERT_EQ(plan.pages.size(), 2u);
    const QString failure = plan.pages[1].fill(folder("report_1.html"));
    EXPECT_TRUE(failure.contains("cannot be read")) << failure.toStdString();
    EXPECT_TRUE(failure.contains("info.assessment"));
}

// What was ticked is read again as its page is made: a Kro record changed on
// the disk since prints its new values, and one cut since fails its page,
// which names the record, with the file and why.
TEST_F(ReportPlanTest, ATickedKroRecordIsReadAgainWhenItsPageIsMade) {
    storeTemplate("report_bike_t_road.html", "~73001;");
    const QString path = folder("session/Road setup.kro");
    ActivityKroData ticked(&frame);
    ticked.title = QStringLiteral("Road setup");
    ticked.notes = QStringLiteral("measured once");
    ticked.set_file_name(toString8(path));
    ASSERT_TRUE(ticked.write_file().is_okay());
    contents.assessment = false;
    contents.kros = {&ticked};
    // The plan is built while the file still says "measured once". The page keeps the path, not
    // the values.
    const ReportPlan plan = planReport(contents, settings);
    ASSERT_EQ(plan.pages.size(), 2u);
    const ReportPage& page = plan.pages[1];
    EXPECT_TRUE(page.name.contains("Road setup")) << page.name.toStdString();

    ActivityKroData changed(&frame);
    changed.title = ticked.title;
    changed.notes = QStringLiteral("measured twice");
    changed.set_file_name(toString8(path));
    // Rewriting the file after planning, and seeing "measured twice" in the page, proves the
    // record is read again at fill time.
    ASSERT_TRUE(changed.write_file().is_okay());
    EXPECT_EQ(page.fill(folder("report_1.html")), QString());
    EXPECT_TRUE(test::fileBytes(folder("report_1.html")).contains("measured twice"));

    const QByteArray whole = test::fileBytes(path);
    // Cutting the file in half makes the reader stop early. The failure carries the path and the
    // reader's own reason.
    store(path, whole.left(whole.size() / 2));
    const QString failure = page.fill(folder("report_1.html"));
    EXPECT_TRUE(failure.contains(QStringLiteral("The file %1 cannot be read: ").arg(path))) << failure.toStdString();
    EXPECT_TRUE(failure.contains("input ends inside")) << failure.toStdString();
}

// A ticked snapshot whose file no longer reads fails its page; one replaced
// since shows its new picture.
TEST_F(ReportPlanTest, TickedSnapshotsAreReadAgainWhenTheirPageIsMade) {
    storeTemplate("report_views_t.html", "~520; ~521;");
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // A 64 by 48 red picture is saved and read back as the left snapshot, and the pair's right
    // side stays empty.
    ASSERT_TRUE(picture.save(settings.sessionFolder + "/Knee.png", "PNG"));
    Snapshot knee;
    ASSERT_TRUE(knee.read(settings.sessionFolder, "Knee.png"));
    const SnapshotPair pair(knee, Snapshot(), QStringLiteral("Knee"));
    contents.assessment = false;
    contents.snapshots = {&pair};
    const ReportPlan plan = planReport(contents, settings);
    ASSERT_EQ(plan.pages.size(), 2u);
    const ReportPage& page = plan.pages[1];

    // The file is replaced with blue after planning. The centre pixel of the copy made beside the
    // page must then be blue, not red.
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(settings.sessionFolder + "/Knee.png", "PNG"));
    EXPECT_EQ(page.fill(folder("report_1.html")), QString());
    // pagePicturePath gives where fill copied the picture for report_1.html, named snapshot1.png.
    const QImage shown(pagePicturePath(folder("report_1.html"), "snapshot1.png"));
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixel(shown.width() / 2, shown.height() / 2), QColor(Qt::blue).rgb());

    const QByteArray whole = test::fileBytes(settings.sessionFolder + "/Knee.png");
    // A truncated PNG gives exactly this message, with the full path and no further reason.
    store(settings.sessionFolder + "/Knee.png", whole.left(whole.size() / 2));
    const QString failure = page.fill(folder("report_1.html"));
    EXPECT_EQ(failure, QStringLiteral("The file %1 cannot be read.").arg(settings.sessionFolder + "/Knee.png"));
}

// Letter paper is set once and must reach every page, and the definition documents picked must be
// the Letter ones.
TEST_F(ReportPlanTest, EveryPageGetsThePageSizeAndShowsOnlyItsOwnFiles) {
    settings.pageSize = QStringLiteral("Letter");
    const SnapshotPair pair(Snapshot(), Snapshot(), QStringLiteral("Knee"));
    contents.assessment = false;
    contents.snapshots = {&pair};
    contents.kroDefinitions = true;
    contents.poseDefinitions = true;

    const ReportPlan plan = planReport(contents, settings);

    ASSERT_EQ(templateNames(plan), (QStringList{"cover_page.html", "report_views_t.html"}));
    for (const ReportPage& page : plan.pages) {
        EXPECT_EQ(page.pageSize, PageSize::Letter);
        // appData comes from the fixture. No page may read it, even though it holds files the
        // pages never show.
        EXPECT_FALSE(page.readablePaths.contains(appData)) << "the operator files are there";
        EXPECT_TRUE(page.readablePaths.contains(settings.templateFolder));
        EXPECT_TRUE(page.readablePaths.contains(settings.resourcesFolder));
        EXPECT_TRUE(page.readablePaths.contains(settings.siteLogo));
    }
    // The cover page prints without margins, while the views page keeps the default ones.
    EXPECT_EQ(plan.pages[0].margins, PageMargins::Zero);
    EXPECT_EQ(plan.pages[1].margins, PageMargins::Default);
    // Both pictures are named even though both snapshots are empty.
    EXPECT_EQ(plan.pages[1].pictures, (QStringList{"snapshot1.png", "snapshot2.png"}));
    // The definition documents of the same paper.
    EXPECT_EQ(plan.definitions,
              (QStringList{settings.templateFolder + "/Bike-Measurement-Definitions_V7_Letter.pdf",
                           settings.templateFolder + "/Cyclist-Measurement-Definitions_V7_Letter.pdf"}));
}

// With no assessment, Kro or snapshot ticked, only the cover page is planned.
TEST_F(ReportPlanTest, WithoutATemplateFolderEveryPageFailsAndNoEmptyPathIsReadable) {
    settings.templateFolder.clear();
    settings.siteLogo.clear();
    contents.assessment = false;

    const ReportPlan plan = planReport(contents, settings);

    ASSERT_EQ(plan.pages.size(), 1u);
    // The cleared template folder and logo are dropped rather than listed as empty paths, leaving
    // only the resources folder.
    EXPECT_EQ(plan.pages[0].readablePaths, QStringList{settings.resourcesFolder});
    EXPECT_TRUE(plan.pages[0].fill(folder("report_0.html")).contains("No report template folder"));
    // The failure is found before any HTML is written, so report_0.html never appears.
    EXPECT_FALSE(QFile::exists(folder("report_0.html")));
}

}  // namespace
}  // namespace quarn
